#include "platform/Renderer.h"

#include "engine/World.h"
#include "platform/SdlCanvas.h"

void Renderer::Draw(World& world, SdlCanvas& canvas, int pixelWidth, int pixelHeight) {
  canvas.BeginFrame(backdrop);
  world.CollectDrawables(drawables_);
  CameraState shaken = world.mainCamera;
  shaken.position += world.drawShake;
  bool viewSet = false;
  Drawable::Space space = Drawable::Space::World;
  for (Drawable* drawable : drawables_) {
    if (!viewSet || drawable->space != space) {
      space = drawable->space;
      if (space == Drawable::Space::World) {
        canvas.SetView(shaken, 1, pixelWidth, pixelHeight);
      } else {
        canvas.SetView(world.uiCamera, 100, pixelWidth, pixelHeight);
      }
      viewSet = true;
    }
    drawable->Draw(canvas);
  }
  canvas.EndFrame();
}
