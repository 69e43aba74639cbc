/*
 * Draws one frame of a world without a window and delivers it as an array of pixels or as a PNG
 * file. DrawToSurface owns the SDL surface and software renderer, draws through the usual Renderer
 * and SdlCanvas, then lends the surface to a callback. The two public functions differ in that
 * callback and in the backdrop, and the callback's result becomes theirs.
 */
#include "platform/Offscreen.h"

#include <SDL.h>
#include <SDL_image.h>

#include <functional>

#include "engine/World.h"
#include "platform/Renderer.h"
#include "platform/SdlCanvas.h"

namespace {

bool Fail(std::string* error, const std::string& what) {
  if (error) {
    *error = what + ": " + SDL_GetError();
  }
  return false;
}

// Draws the world into a fresh surface and hands the surface to `use` before freeing it.
bool DrawToSurface(World& world, ImageStore& images, int width, int height, std::string* error,
                   std::optional<Color> backdrop, const std::function<bool(SDL_Surface*)>& use) {
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
    if (error) {
      *error = "image size " + std::to_string(width) + " x " + std::to_string(height) +
               " is out of range (1 to 16384)";
    }
    return false;
  }
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) {
    return Fail(error, "cannot create an image surface");
  }
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  if (!renderer) {
    SDL_FreeSurface(surface);
    return Fail(error, "cannot create a software renderer");
  }
  bool ok = true;
  {
    // This block ends the canvas's life before the renderer it was given is destroyed.
    SdlCanvas canvas(renderer, images, surface);
    Renderer drawer;
    if (backdrop) {
      drawer.backdrop = *backdrop;
    }
    drawer.Draw(world, canvas, width, height);
    // SDL may queue draw commands; without the flush the callback could read a surface that lacks
    // the last of them.
    SDL_RenderFlush(renderer);
    ok = use(surface);
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
  return ok;
}

}  // namespace

bool RenderOffscreen(World& world, ImageStore& images, int width, int height, OffscreenImage& out,
                     std::string* error) {
  return DrawToSurface(
      world, images, width, height, error, std::nullopt, [&](SDL_Surface* surface) {
        out.width = width;
        out.height = height;
        out.rgba.resize(std::size_t(width) * std::size_t(height));
        SDL_LockSurface(surface);
        for (int y = 0; y < height; ++y) {
          // The pitch is a row's length in bytes and may exceed width * 4, so the row start is
          // computed in bytes.
          const auto* row = reinterpret_cast<const std::uint32_t*>(
              static_cast<const std::uint8_t*>(surface->pixels) +
              std::ptrdiff_t(y) * surface->pitch);
          for (int x = 0; x < width; ++x) {
            const std::uint32_t argb = row[x];
            // Moves alpha from the top byte to the bottom: 0x80112233 becomes 0x11223300 | 0x80 =
            // 0x11223380.
            out.rgba[std::size_t(y) * std::size_t(width) + x] = (argb << 8) | (argb >> 24);
          }
        }
        SDL_UnlockSurface(surface);
        return true;
      });
}

bool RenderToPng(World& world, ImageStore& images, int width, int height, const std::string& path,
                 std::string* error, std::optional<Color> backdrop) {
  return DrawToSurface(world, images, width, height, error, backdrop, [&](SDL_Surface* surface) {
    // The callback sets its own message, because DrawToSurface only passes the false on.
    if (IMG_SavePNG(surface, path.c_str()) != 0) {
      if (error) {
        *error = "cannot write " + path + ": " + IMG_GetError();
      }
      return false;
    }
    return true;
  });
}
