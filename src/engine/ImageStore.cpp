/*
 * Keeps images in slots and hands out the slot index as the id. An image either holds its pixels
 * until released or has a painter that makes them on request, and reading works for both kinds.
 * Find treats generation 0 as a free slot, while Keep numbers each stored image anew, so a reused
 * slot never shows an old generation.
 */
#include "engine/ImageStore.h"

#include <algorithm>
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
  // Alpha is the low byte: 0x336699FF is opaque, and a single 0x33669980 makes the whole image not
  // opaque.
  image.opaque = std::all_of(image.rgba.begin(), image.rgba.end(),
                             [](std::uint32_t p) { return (p & 0xFFu) == 0xFFu; });
  return Keep(std::move(image));
}

ImageId ImageStore::AddRepaintable(int width, int height, bool opaque, Painter paint) {
  if (width <= 0 || height <= 0 || !paint) {
    Log::Warn("image refused: it has no size or no painter");
    return {};
  }
  Image image;
  image.width = width;
  image.height = height;
  image.opaque = opaque;
  image.repaint = std::move(paint);
  return Keep(std::move(image));
}

void ImageStore::DropPixels(ImageId image) {
  if (Find(image) && images_[std::size_t(image.id)].repaint) {
    // The swap lets go of the memory, which clear() would keep. An empty rgba also tells CopyRows
    // and Painted to paint again.
    std::vector<std::uint32_t>().swap(images_[std::size_t(image.id)].rgba);
  }
}

bool ImageStore::CopyRows(ImageId image, int firstRow, int endRow, std::uint32_t* rgba) const {
  const Image* found = Find(image);
  if (!found || firstRow < 0 || endRow > found->height || firstRow >= endRow) {
    return false;
  }
  const std::size_t width = std::size_t(found->width);
  if (!found->rgba.empty()) {
    // With width 4, rows [2, 5) start at pixel 8 and take 12 pixels.
    std::copy_n(found->rgba.data() + width * std::size_t(firstRow),
                width * std::size_t(endRow - firstRow), rgba);
  } else {
    // Add refuses empty images, so one without pixels has a painter.
    found->repaint(firstRow, endRow, rgba);
  }
  return true;
}

const ImageStore::Image* ImageStore::Painted(ImageId image) {
  if (!Find(image)) {
    return nullptr;
  }
  Image& found = images_[std::size_t(image.id)];
  if (found.rgba.empty() && found.repaint) {
    found.rgba.resize(std::size_t(found.width) * std::size_t(found.height));
    found.repaint(0, found.height, found.rgba.data());
  }
  return &found;
}

ImageId ImageStore::Keep(Image image) {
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
  // The blank image has generation 0, so releasing the id again at once cannot list the slot
  // twice.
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
