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
  return Keep(std::move(image));
}

ImageId ImageStore::AddRepaintable(int width, int height, Painter paint) {
  const ImageId image = Add(width, height, paint());
  if (image.Valid()) {
    images_[std::size_t(image.id)].repaint = std::move(paint);
  }
  return image;
}

void ImageStore::DropPixels(ImageId image) {
  if (Find(image) && images_[std::size_t(image.id)].repaint) {
    std::vector<std::uint32_t>().swap(images_[std::size_t(image.id)].rgba);
  }
}

const ImageStore::Image* ImageStore::Painted(ImageId image) {
  if (!Find(image)) {
    return nullptr;
  }
  Image& found = images_[std::size_t(image.id)];
  if (found.rgba.empty() && found.repaint) {
    found.rgba = found.repaint();
  }
  return &found;
}

ImageId ImageStore::Keep(Image image) {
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
