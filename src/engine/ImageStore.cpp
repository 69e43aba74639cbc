#include "engine/ImageStore.h"

#include <utility>

#include "engine/Log.h"

ImageId ImageStore::Add(int width, int height, std::vector<std::uint32_t> rgba) {
  if (width <= 0 || height <= 0 || rgba.size() != std::size_t(width) * std::size_t(height)) {
    Log::Warn("image refused: its pixel count does not match its size");
    return {};
  }
  Image image;
  image.width = width;
  image.height = height;
  image.rgba = std::move(rgba);
  image.opaque = true;
  for (const std::uint32_t p : image.rgba) {
    image.opaque = image.opaque && (p & 0xFFu) == 0xFFu;
  }
  image.generation = ++lastGeneration_;
  if (!freeSlots_.empty()) {
    const int slot = freeSlots_.back();
    freeSlots_.pop_back();
    images_[std::size_t(slot)] = std::move(image);
    return {slot};
  }
  images_.push_back(std::move(image));
  return {int(images_.size()) - 1};
}

void ImageStore::Release(ImageId image) {
  if (!Find(image)) {
    return;
  }
  images_[std::size_t(image.id)] = Image{};
  freeSlots_.push_back(image.id);
}

const ImageStore::Image* ImageStore::Find(ImageId image) const {
  if (!image.Valid() || std::size_t(image.id) >= images_.size() ||
      images_[std::size_t(image.id)].generation == 0) {
    return nullptr;
  }
  return &images_[std::size_t(image.id)];
}
