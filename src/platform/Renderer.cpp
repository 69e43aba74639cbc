#include "platform/Renderer.h"

#include "engine/World.h"
#include "platform/SdlCanvas.h"

void Renderer::Draw(World& world, SdlCanvas& canvas, int pixelWidth, int pixelHeight) {
  canvas.BeginFrame(backdrop);
  world.CollectDrawables(drawables_);
  CameraState shaken = world.mainCamera;
  shaken.position += world.drawShake;
  // Under a drawable that covers the view nothing shows: what lies there only gets its
  // images and text ready for the frames after (the first dark frame of a scene change).
  std::size_t firstShown = drawables_.size();
  while (firstShown > 0 && !drawables_[firstShown - 1]->CoversView()) {
    --firstShown;
  }
  firstShown = firstShown > 0 ? firstShown - 1 : 0;
  bool viewSet = false;
  Drawable::Space space = Drawable::Space::World;
  for (std::size_t i = 0; i < drawables_.size(); ++i) {
    Drawable* drawable = drawables_[i];
    canvas.SetPreparing(i < firstShown);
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
  canvas.SetPreparing(false);
  canvas.EndFrame();
}
