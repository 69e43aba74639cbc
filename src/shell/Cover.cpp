/*
 * Works out the side and top margins left around the design area, then switches and widens the
 * bars to match. The follower reruns UpdateBars until OnDestroy stops it.
 */
#include "shell/Cover.h"

#include "shell/UICamera.h"

namespace {

void SetActive(const Ref<UiRect>& bar, bool active) {
  if (UiRect* rect = bar.Get()) {
    rect->gameObject()->SetActive(active);
  }
}

}  // namespace

void Cover::Start() {
  follower_.Start(world(), [this] { UpdateBars(); });
}

void Cover::OnDestroy() {
  follower_.Stop();
}

void Cover::UpdateBars() {
  const UICamera* camera = UICamera::instance.Get();
  if (!camera) {
    return;
  }
  // With a virtual width of 1200 and a camera width of 4.8, each side margin is (1200 - 960) / 2 =
  // 120.
  const float side = (camera->virtualWidth - camera->width * 200) * 0.5f;
  const float top = (camera->virtualHeight - camera->height * 200) * 0.5f;
  SetActive(left, side > 0.0001f);
  SetActive(right, side > 0.0001f);
  SetActive(above, top > 300);
  SetActive(below, top > 0.0001f);
  // A bar already wider than the margin is made wide enough for any margin.
  float barWidth = camera->landscape ? 400.0f : 800.0f;
  // Only the left bar's present width is tested, but the result is written to both side bars.
  if (const UiRect* l = left.Get(); l && l->width < side) {
    barWidth = side;
  }
  for (const Ref<UiRect>* bar : {&left, &right}) {
    if (UiRect* rect = bar->Get()) {
      rect->width = barWidth;
    }
  }
}
