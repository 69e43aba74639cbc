// orbchain-icon SIZE FILE: draws the game's icon, SIZE pixels square, into the PNG FILE. The
// build runs it for every size the desktop asks for.
#include <charconv>
#include <cstdio>
#include <string>

#include "engine/ImageStore.h"
#include "engine/World.h"
#include "platform/Offscreen.h"
#include "scenes/AppIcon.h"

int main(int argc, char** argv) {
  int size = 0;
  const std::string text = argc == 3 ? argv[1] : "";
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), size);
  if (argc != 3 || ec != std::errc() || end != text.data() + text.size() || size < 8 ||
      size > 1024) {
    std::fprintf(stderr, "usage: orbchain-icon SIZE FILE   (SIZE from 8 to 1024 pixels)\n");
    return 2;
  }
  World world(1);
  world.screenWidth = size;
  world.screenHeight = size;
  world.CreateObject("Icon")->AddComponent<AppIcon>();
  world.Step();
  ImageStore images;
  std::string error;
  if (!RenderToPng(world, images, size, size, argv[2], &error, Color(0, 0, 0, 0))) {
    std::fprintf(stderr, "orbchain-icon: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
