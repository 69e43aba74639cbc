#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <vector>

// An image kept in an ImageStore.
struct ImageId {
  int id = -1;
  bool Valid() const { return id >= 0; }
};

// The game's images as pixels, made once (procedural art) and drawn many times. The
// application owns one store and hands it to every canvas it draws with, so an image made
// through one canvas draws through any other (a window and a screenshot share the game's
// art). Canvases keep their own copies of what they draw and tell from an image's
// generation when a copy has gone stale.
class ImageStore {
 public:
  // Paints the rows [firstRow, endRow) of an image into `rgba` (its width times that many
  // pixels), the same every time.
  using Painter = std::function<void(int firstRow, int endRow, std::uint32_t* rgba)>;

  struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> rgba;  // straight alpha, 0xRRGGBBAA, row 0 at the top
    bool opaque = false;              // every pixel fully covers what lies below
    std::uint64_t generation = 0;     // new for every image a slot receives
    Painter repaint;                  // set when the pixels are painted when wanted
  };

  // Keeps an image; an invalid id (with a warning) when the pixel count does not match the size.
  ImageId Add(int width, int height, std::vector<std::uint32_t> rgba);
  // Keeps an image whose pixels `paint` gives whenever they are wanted, every one of them
  // fully covering when `opaque`. Nothing is painted yet: a canvas copies a screen-sized image
  // a band of rows at a time, so it is never held whole beside the canvas's copy.
  ImageId AddRepaintable(int width, int height, bool opaque, Painter paint);
  // Lets a repaintable image's pixels go (a canvas has copied them); other images keep theirs.
  void DropPixels(ImageId image);
  // Writes the rows [firstRow, endRow) of an image into `rgba`: copied from its pixels, or
  // painted when it has none. False when the id holds no image or the rows are not its own.
  bool CopyRows(ImageId image, int firstRow, int endRow, std::uint32_t* rgba) const;
  // Frees an image that will not be drawn again (art made per level); its id may be reused.
  void Release(ImageId image);
  // The image, or null when the id holds none; a repaintable image's pixels may be empty.
  const Image* Find(ImageId image) const;
  // The image with its pixels, painted whole if it has none; null when the id holds none.
  const Image* Painted(ImageId image);

  // A set of art painted into this store (the balls' looks, painted boards): made on first
  // use, from the store when `Art` takes one, and kept as long as the store.
  template <class Art>
  Art& Shared() {
    std::unique_ptr<Holder>& held = shared_[std::type_index(typeid(Art))];
    if (!held) {
      held = std::make_unique<HolderOf<Art>>(*this);
    }
    return static_cast<HolderOf<Art>&>(*held).art;
  }

 private:
  struct Holder {
    virtual ~Holder() = default;
  };
  template <class Art>
  struct HolderOf : Holder {
    explicit HolderOf(ImageStore& store) : art(Make(store)) {}
    static Art Make(ImageStore& store) {
      if constexpr (std::is_constructible_v<Art, ImageStore&>) {
        return Art(store);
      } else {
        return Art();
      }
    }
    Art art;
  };

  ImageId Keep(Image image);

  std::vector<Image> images_;
  std::vector<int> freeSlots_;
  std::uint64_t lastGeneration_ = 0;
  std::map<std::type_index, std::unique_ptr<Holder>> shared_;
};
