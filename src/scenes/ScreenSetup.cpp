/*
 * Creates a scene's two cameras, the four bars that cover what lies outside the design area, and
 * the canvas whose top and bottom edges interface elements hang from. The bars keep two things
 * apart: the UiRect on each holds its size and is handed to the Cover component, while
 * CoverBarView reads that size and the interface camera's extent at each draw. HangFromEdge then
 * turns a position measured from the design centre into one measured from an edge.
 */
#include "scenes/ScreenSetup.h"

#include "engine/World.h"
#include "scenes/InterfaceTemplates.h"
#include "shell/CCamera.h"
#include "shell/CanvasRefiner.h"
#include "shell/Cover.h"
#include "shell/UICamera.h"
#include "shell/UiEdgeAnchor.h"
#include "shell/UiRect.h"

namespace {

// Authored bar sizes in interface units: long enough for any screen the range allows.
constexpr float SIDE_BAR_HEIGHT = 6000;
constexpr float END_BAR_WIDTH = 6000;
constexpr float END_BAR_HEIGHT = 2000;
// Bars lie in front of every other interface element.
constexpr float BAR_DEPTH = -50;

// Returns the rect, not the bar object, because the cover keeps a reference to the size; the view
// finds the same rect on its own object when it draws.
Ref<UiRect> AddBar(World& world, GameObject* cover, const char* name, CoverBarView::Side side,
                   float width, float height) {
  GameObject* bar = world.CreateObject(name, cover);
  bar->SetLocalPosition({0, 0, BAR_DEPTH});
  bar->AddComponent<CoverBarView>(side);
  return Ref<UiRect>(bar->AddComponent<UiRect>(width, height));
}

GameObject* AddEdge(World& world, GameObject* canvas, const char* name, UiEdgeAnchor::Edge edge) {
  GameObject* obj = world.CreateObject(name, canvas);
  obj->AddComponent<UiEdgeAnchor>()->edge = edge;
  return obj;
}

}  // namespace

CoverBarView::CoverBarView(Side s) : side(s) {
  space = Space::Interface;
}

void CoverBarView::Draw(Canvas& canvas) {
  const UiRect* rect = gameObject()->GetComponent<UiRect>();
  // The camera's width and height serve as half extents: a width of 5.4 gives a halfWidth of 540,
  // half of 1080.
  const UICamera* camera = UICamera::instance.Get();
  if (!rect || !camera) {
    return;
  }
  // The fitted design area's edges, interface units.
  const float halfWidth = camera->width * 100, halfHeight = camera->height * 100;
  switch (side) {
    case Side::Left:
      // The inner edge touches the design area and the bar grows outward: with halfWidth 540 and a
      // bar 200 wide, the centre is at -640 and the bar spans -740 to -540. The other sides follow
      // the same rule.
      canvas.FillRect({-halfWidth - rect->width * 0.5f, 0}, rect->width, rect->height, 0, color);
      break;
    case Side::Right:
      canvas.FillRect({halfWidth + rect->width * 0.5f, 0}, rect->width, rect->height, 0, color);
      break;
    case Side::Above:
      canvas.FillRect({0, halfHeight + rect->height * 0.5f}, rect->width, rect->height, 0, color);
      break;
    case Side::Below:
      canvas.FillRect({0, -halfHeight - rect->height * 0.5f}, rect->width, rect->height, 0, color);
      break;
  }
}

ScreenEdges AddScreenFitting(World& world) {
  world.CreateObject("Main Camera")->AddComponent<CCamera>();
  world.CreateObject("UI Camera")->AddComponent<UICamera>();
  GameObject* coverObject = world.CreateObject("Cover");
  auto* cover = coverObject->AddComponent<Cover>();
  using Side = CoverBarView::Side;
  // The side bars start with width 0 and cover nothing until a width is set on their rects. The
  // bars above and below start at full size.
  cover->left = AddBar(world, coverObject, "Left", Side::Left, 0, SIDE_BAR_HEIGHT);
  cover->right = AddBar(world, coverObject, "Right", Side::Right, 0, SIDE_BAR_HEIGHT);
  cover->above = AddBar(world, coverObject, "Above", Side::Above, END_BAR_WIDTH, END_BAR_HEIGHT);
  cover->below = AddBar(world, coverObject, "Below", Side::Below, END_BAR_WIDTH, END_BAR_HEIGHT);

  // The design area, not the whole screen: beyond it the cover bars hide everything.
  GameObject* canvas = world.CreateObject("Canvas");
  canvas->AddComponent<UiRect>();
  canvas->AddComponent<CanvasRefiner>()->isFullScreen = false;
  ScreenEdges edges;
  edges.top = AddEdge(world, canvas, "Top", UiEdgeAnchor::Edge::Top);
  edges.bottom = AddEdge(world, canvas, "Bottom", UiEdgeAnchor::Edge::Bottom);
  // A scene whose registry yields no toast simply goes without one.
  if (GameObject* toast = world.Instantiate(TOAST)) {
    HangFromEdge(*toast, *edges.bottom);
  }
  return edges;
}

// Call this once for an element, while its local position is still measured from the design
// centre; a second call would subtract the edge again. An edge without a UiEdgeAnchor counts as
// the top.
void HangFromEdge(GameObject& element, GameObject& edge) {
  const auto* anchor = edge.GetComponent<UiEdgeAnchor>();
  const bool top = !anchor || anchor->edge == UiEdgeAnchor::Edge::Top;
  const Vec3 placed = element.LocalPosition();
  element.SetParent(&edge, false);
  const float edgeY = (top ? DESIGN_HALF_HEIGHT : -DESIGN_HALF_HEIGHT) / UI_UNITS_PER_WORLD_UNIT;
  // In interface units, an element at y 900 under the top edge at 960 ends up at -60 from that
  // edge, and keeps those 60 units wherever the edge moves.
  element.SetLocalPosition({placed.x, placed.y - edgeY, placed.z});
}
