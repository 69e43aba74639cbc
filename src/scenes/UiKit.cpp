/*
 * Paints the interface's shapes from polygons, circles and text, animates their scale and fade,
 * and assembles them into buttons and dialogs. A Draw here takes its centre, scale and alpha from
 * PlacementOf, multiplies its sizes by that scale and paints from back to front, so the order of
 * the fills matters. For a dialog, the animator built by DialogAnimation holds the current state,
 * and DialogPop turns that state and its elapsed time into the alpha of the UiGroup and the scale
 * of the root. The builders at the end set this up in a fixed order: group and animator first,
 * then the dialog behaviour, then DialogPop, which looks up the other three in its Awake.
 */
#include "scenes/UiKit.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <utility>

#include "engine/Animator.h"
#include "engine/Input.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "shell/Dialog.h"
#include "shell/UiGroup.h"
#include "shell/UiRect.h"
#include "shell/UiText.h"
#include "shell/UiToggle.h"
#include "shell/YesNoDialog.h"

namespace {

constexpr float PI = std::numbers::pi_v<float>;
constexpr int CORNER_SEGMENTS = 8;

Color Faded(Color c, float alpha) {
  return c.WithAlpha(c.a * alpha);
}

// A factor below 1 darkens and one above 1 brightens, with alpha left alone. Channels stop at 1,
// so 0.9 shaded by 1.35 gives 1 and not 1.215.
Color Shade(Color c, float factor) {
  return {std::min(1.0f, c.r * factor), std::min(1.0f, c.g * factor), std::min(1.0f, c.b * factor),
          c.a};
}

// The outline of a rounded rectangle, counter-clockwise.
std::vector<Vec3> RoundedRect(Vec3 center, float width, float height, float radius) {
  // A radius over half the shorter side is cut down to it, so a 100 x 40 box asked for 56 gets 20
  // and has fully round ends. Width and height must not be negative, since std::clamp needs its
  // lower bound to be no greater than its upper one.
  const float r = std::clamp(radius, 0.0f, std::min(width, height) * 0.5f);
  const float hw = width * 0.5f - r, hh = height * 0.5f - r;
  // The centres of the corner arcs, in the order of the quadrants: the arc of corner c starts at c
  // * 90 degrees, so reordering them would twist the outline.
  const Vec3 corners[] = {{hw, hh}, {-hw, hh}, {-hw, -hh}, {hw, -hh}};
  std::vector<Vec3> points;
  points.reserve(4 * (CORNER_SEGMENTS + 1));
  for (int c = 0; c < 4; ++c) {
    for (int i = 0; i <= CORNER_SEGMENTS; ++i) {
      // Both ends of each quarter turn are included, which gives 9 points a corner and 36 in all;
      // the straight sides come from joining one arc's last point to the next arc's first. For c =
      // 1 and i = 4 the angle is 1.5 * 90 = 135 degrees.
      const float angle = (float(c) + float(i) / CORNER_SEGMENTS) * PI * 0.5f;
      points.push_back(center + corners[c] + Vec3(std::cos(angle), std::sin(angle)) * r);
    }
  }
  return points;
}

void FillRounded(Canvas& canvas, Vec3 center, float width, float height, float radius,
                 Color color) {
  // Callers subtract margins from their sizes, so a gloss band on a small shape can come out at
  // zero or below; it is skipped here before it reaches the clamp in RoundedRect.
  if (width > 0 && height > 0) {
    canvas.FillPolygon(RoundedRect(center, width, height, radius), color);
  }
}

std::vector<Vec3> StarPoints(Vec3 center, float radius) {
  std::vector<Vec3> points;
  for (int i = 0; i < 10; ++i) {
    const float r = i % 2 == 0 ? radius : radius * 0.46f;
    const float angle = PI * 0.5f + float(i) * PI / 5;
    points.push_back(center + Vec3(std::cos(angle), std::sin(angle)) * r);
  }
  return points;
}

// Built on the first call and shared by the dialogs' animators after that. "Show" leads back to
// idle, while "Hide" leads to "Gone", which has no transition out. Both triggers start from idle
// only.
std::shared_ptr<const AnimatorController> DialogAnimation() {
  static const auto controller = [] {
    auto c = std::make_shared<AnimatorController>();
    c->AddState(Dialog::IDLE_STATE)
        .AddState("Show", DialogPop::SHOW_SECONDS, Dialog::IDLE_STATE)
        .AddState("Hide", DialogPop::HIDE_SECONDS, "Gone")
        .AddState("Gone");
    c->OnTrigger(Dialog::IDLE_STATE, "show", "Show").OnTrigger(Dialog::IDLE_STATE, "hide", "Hide");
    return c;
  }();
  return controller;
}

}  // namespace

// ---- UiPanel ----------------------------------------------------------------------------------

UiPanel::UiPanel() {
  space = Space::Interface;
}

void UiPanel::Draw(Canvas& canvas) {
  const UiPlacement at = PlacementOf(*this);
  if (at.alpha <= 0 || at.scale <= 0) {
    return;
  }
  const float s = at.scale;
  const float w = width * s, h = height * s, r = radius * s;
  const float b = borderWidth * s;
  if (shadow && w + 12 * s > 0 && h + 12 * s > 0) {
    // Most of the shadow lies under the panel: when the first layer over it is opaque, only
    // its rim is drawn.
    const Color over = borderWidth > 0 ? Faded(borderColor, at.alpha)
                       : raised        ? Faded(Shade(color, 0.6f), at.alpha)
                                       : Faded(color, at.alpha);
    std::vector<Vec3> cover;
    // The outline stays empty when the layer above lets the shadow show through or has no area.
    // Otherwise it repeats the shape of whichever layer is painted first below (rim, lip or face),
    // so a change to that layer's size or offset has to be made here too.
    if (over.a >= 1 && w > 0 && h > 0) {
      cover = borderWidth > 0 ? RoundedRect(at.center, w + 2 * b, h + 2 * b, r + b)
              : raised        ? RoundedRect(at.center + Vec3(0, -10 * s), w, h, r)
                              : RoundedRect(at.center, w, h, r);
    }
    // At scale 1 the shadow is 12 units larger than the panel and sits 18 lower: it reaches 6 past
    // each side and 24 below the bottom, and stays 12 short of the top.
    canvas.FillPolygonUnder(
        RoundedRect(at.center + Vec3(0, -18 * s), w + 12 * s, h + 12 * s, r + 6 * s), cover,
        Color(0, 0, 0, 0.35f * at.alpha));
  }
  if (borderWidth > 0) {
    // The rim is a larger shape under the face, not a stroke, so the face must be painted after
    // it. Adding the border to the radius keeps the rim equally wide around the corners.
    FillRounded(canvas, at.center, w + 2 * b, h + 2 * b, r + b, Faded(borderColor, at.alpha));
  }
  if (!raised) {
    FillRounded(canvas, at.center, w, h, r, Faded(color, at.alpha));
    return;
  }
  // A button: the lip shows below the face; pressing pushes the face down onto it.
  const float lip = 10 * s;
  // At scale 1 a pressed face drops 7 of the lip's 10 units and leaves 3 showing. The gloss is
  // placed from the face and so moves with it.
  const Vec3 face = at.center + Vec3(0, pressed ? -lip * 0.7f : 0);
  FillRounded(canvas, at.center + Vec3(0, -lip), w, h, r, Faded(Shade(color, 0.6f), at.alpha));
  const Color body = pressed ? Shade(color, 0.85f) : color;
  FillRounded(canvas, face, w, h, r, Faded(body, at.alpha));
  // The gloss band is inset by 0.6 of the radius at each end: on a face 120 high with radius 40 it
  // is 48 narrower than the face, 43.2 high and centred 26.4 above the middle.
  FillRounded(canvas, face + Vec3(0, h * 0.22f), w - 2 * r * 0.6f, h * 0.36f, r * 0.6f,
              Color(1, 1, 1, 0.18f * at.alpha));
}

// ---- UiStar -----------------------------------------------------------------------------------

UiStar::UiStar() {
  space = Space::Interface;
}

void UiStar::Draw(Canvas& canvas) {
  const UiPlacement at = PlacementOf(*this);
  if (at.alpha <= 0 || at.scale <= 0) {
    return;
  }
  const float r = radius * at.scale;
  // The outline is the same star 16% larger, painted first so that only its edge stays visible.
  canvas.FillPolygon(StarPoints(at.center, r * 1.16f), Faded(UiPalette::OUTLINE, at.alpha));
  if (!lit) {
    canvas.FillPolygon(StarPoints(at.center, r), Faded(UiPalette::STAR_SLOT, at.alpha));
    return;
  }
  canvas.FillPolygon(StarPoints(at.center, r), Faded(Color::Rgb(0xF29A12), at.alpha));
  // The gold star is smaller and slightly raised, which leaves the orange one as a rim that is
  // thicker at the bottom: for r = 50 it has radius 40 and sits 3 higher.
  canvas.FillPolygon(StarPoints(at.center + Vec3(0, r * 0.06f), r * 0.8f),
                     Faded(UiPalette::GOLD, at.alpha));
  canvas.FillCircle(at.center + Vec3(-r * 0.22f, r * 0.25f), r * 0.14f,
                    Color(1, 1, 1, 0.55f * at.alpha));
}

// ---- UiFill -----------------------------------------------------------------------------------

UiFill::UiFill() {
  space = Space::Interface;
}

void UiFill::Draw(Canvas& canvas) {
  // The bar's width comes from the UiRect, so whoever changes that rect's width moves the bar.
  // Without a UiRect nothing is painted.
  const auto* rect = gameObject()->GetComponent<UiRect>();
  const UiPlacement at = PlacementOf(*this);
  if (!rect || at.alpha <= 0) {
    return;
  }
  const float w = rect->width * at.scale, h = rect->height * at.scale;
  // An empty bar has to stop here, or the minimum width below would still show a round pill at
  // zero.
  if (w <= 0) {
    return;
  }
  // Never narrower than its height, so a nearly empty bar is still a rounded pill.
  const float shown = std::max(w, h);
  // The object's position is the bar's left end, so the centre lies half the shown width to its
  // right. With w = 10 and h = 30 the pill is 30 wide and centred 15 to the right.
  const Vec3 center = at.center + Vec3(shown * 0.5f, 0);
  FillRounded(canvas, center, shown, h, h * 0.5f, Faded(color, at.alpha));
  FillRounded(canvas, center + Vec3(0, h * 0.18f), shown - h * 0.5f, h * 0.3f, h * 0.15f,
              Color(1, 1, 1, 0.35f * at.alpha));
}

// ---- UiDisc -----------------------------------------------------------------------------------

UiDisc::UiDisc() {
  space = Space::Interface;
}

void UiDisc::Draw(Canvas& canvas) {
  const UiPlacement at = PlacementOf(*this);
  if (at.alpha <= 0 || at.scale <= 0) {
    return;
  }
  const float r = radius * at.scale;
  // Two faint circles under the core make the falloff: with r = 50 and halo = 2 they have radii
  // 100 and 72.5. The larger one goes first so the overlap gets denser toward the core.
  if (halo > 1) {
    canvas.FillCircle(at.center, r * halo, Faded(color, 0.18f * at.alpha));
    canvas.FillCircle(at.center, r * (1 + (halo - 1) * 0.45f), Faded(color, 0.35f * at.alpha));
  }
  canvas.FillCircle(at.center, r, Faded(color, at.alpha));
}

// ---- UiGem ------------------------------------------------------------------------------------

UiGem::UiGem() {
  space = Space::Interface;
}

void UiGem::Draw(Canvas& canvas) {
  const UiPlacement at = PlacementOf(*this);
  if (at.alpha <= 0 || at.scale <= 0) {
    return;
  }
  const float r = radius * at.scale;
  const Vec3 c = at.center;
  // Maps gem coordinates, where 1 is the scaled radius, to the canvas, so the facets below share
  // corners exactly at whatever size.
  auto p = [&](float x, float y) { return c + Vec3(x * r, y * r); };
  canvas.FillPolygon(
      {p(-1.15f, 0.38f), p(-0.62f, 0.95f), p(0.62f, 0.95f), p(1.15f, 0.38f), p(0, -1.12f)},
      Faded(UiPalette::OUTLINE, at.alpha));
  canvas.FillPolygon({p(-1, 0.35f), p(-0.55f, 0.8f), p(0.55f, 0.8f), p(1, 0.35f), p(0, -0.95f)},
                     Faded(color, at.alpha));
  // The top facet is a brighter shade of the gem's colour, and the left one below is a veil of
  // white over the body; both must follow the body to be seen.
  canvas.FillPolygon({p(-0.55f, 0.8f), p(0.55f, 0.8f), p(0.35f, 0.35f), p(-0.35f, 0.35f)},
                     Faded(Shade(color, 1.35f), at.alpha));
  canvas.FillPolygon({p(-1, 0.35f), p(-0.35f, 0.35f), p(0, -0.95f)},
                     Color(1, 1, 1, 0.22f * at.alpha));
}

// ---- UiSunburst -------------------------------------------------------------------------------

UiSunburst::UiSunburst() {
  space = Space::Interface;
}

void UiSunburst::Draw(Canvas& canvas) {
  const UiPlacement at = PlacementOf(*this);
  if (at.alpha <= 0 || at.scale <= 0 || rays <= 0) {
    return;
  }
  const float r = radius * at.scale;
  // The turn is computed from world time and not accumulated, so no state is kept between frames.
  // At 30 degrees per second a full turn takes 12 seconds.
  const float turn = gameObject()->world().Time() * degreesPerSecond * DEG_TO_RAD;
  // Half of a ray's own width, which is half the spacing between rays, so rays and gaps are
  // equally wide. With 14 rays the spacing is about 25.7 degrees and this is about 6.4.
  const float half = PI / float(rays) * 0.5f;
  for (int i = 0; i < rays; ++i) {
    const float a = turn + float(i) * 2 * PI / float(rays);
    canvas.FillPolygon({at.center, at.center + Vec3(std::cos(a - half), std::sin(a - half)) * r,
                        at.center + Vec3(std::cos(a + half), std::sin(a + half)) * r},
                       Faded(color, at.alpha));
  }
}

// ---- UiSwitch ---------------------------------------------------------------------------------

UiSwitch::UiSwitch() {
  space = Space::Interface;
}

void UiSwitch::Draw(Canvas& canvas) {
  // The state is read from the toggle at each draw, so the look keeps no copy that could fall out
  // of step.
  const auto* toggle = gameObject()->GetComponent<UiToggle>();
  const UiPlacement at = PlacementOf(*this);
  if (!toggle || at.alpha <= 0) {
    return;
  }
  const float w = width * at.scale, h = height * at.scale;
  const bool on = toggle->isOn;
  FillRounded(canvas, at.center, w + 8 * at.scale, h + 8 * at.scale, h * 0.5f + 4 * at.scale,
              Faded(UiPalette::OUTLINE, at.alpha));
  FillRounded(canvas, at.center, w, h, h * 0.5f,
              Faded(on ? UiPalette::GREEN : UiPalette::GREY, at.alpha));
  // The knob travels half of the length left over by the round ends: for 130 x 64 it sits 33 to
  // the right when on and 33 to the left when off. The word goes on the opposite side, about 18
  // from the middle.
  const float knobX = (w - h) * 0.5f * (on ? 1.0f : -1.0f);
  canvas.FillCircle(at.center + Vec3(knobX, 0), h * 0.42f, Faded(UiPalette::TEXT, at.alpha));
  canvas.DrawText(on ? "ON" : "OFF", at.center + Vec3(-knobX * 0.55f, 0), h * 0.3f,
                  Faded(UiPalette::TEXT, at.alpha));
}

// ---- UiReplayArrow ----------------------------------------------------------------------------

UiReplayArrow::UiReplayArrow() {
  space = Space::Interface;
}

void UiReplayArrow::Draw(Canvas& canvas) {
  const UiPlacement at = PlacementOf(*this);
  if (at.alpha <= 0 || at.scale <= 0) {
    return;
  }
  const float r = radius * at.scale;
  // Three quarters of a circle, open at the upper right, with the head at its start.
  constexpr int SEGMENTS = 18;
  // Runs counter-clockwise from 63 to 333 degrees in 18 steps of 15.
  constexpr float FROM = PI * 0.35f, SWEEP = PI * 1.5f;
  std::vector<Vec3> arc;
  for (int i = 0; i <= SEGMENTS; ++i) {
    const float a = FROM + SWEEP * float(i) / SEGMENTS;
    arc.push_back(at.center + Vec3(std::cos(a), std::sin(a)) * r);
  }
  canvas.DrawPolyline(arc, thickness * at.scale, Faded(color, at.alpha));
  const Vec3 tip = arc.front();
  const Vec3 along(-std::sin(FROM), std::cos(FROM));  // the arc's direction at its start
  const Vec3 out(std::cos(FROM), std::sin(FROM));
  const float head = thickness * 1.5f * at.scale;
  // The arc leaves its start along `along`, so the head points the other way. With thickness 10 at
  // scale 1 its base is 30 wide across the stroke and its point lies 21 beyond the arc's end.
  canvas.FillPolygon({tip - along * head * 1.4f, tip + out * head, tip - out * head},
                     Faded(color, at.alpha));
}

// ---- PopIn, DialogPop, StatePulse -------------------------------------------------------------

void PopIn::Start() {
  startTime_ = world().Time();
  // Starts at zero size so that the object is not seen at full size before the first LateUpdate.
  gameObject()->SetLocalScale({0, 0, 1});
}

// Goes on writing the scale after the growth ends, so a scale set on this object by other code
// does not last. A duration of zero or less gives full size at once and avoids the division.
// EaseOutBack passes 1 briefly before it settles there.
void PopIn::LateUpdate() {
  const float t = duration > 0 ? Clamp01((world().Time() - startTime_) / duration) : 1;
  const float s = Evaluate(Ease::EaseOutBack, t);
  gameObject()->SetLocalScale({s, s, 1});
}

void DialogPop::Awake() {
  // The dialog and the animator are looked up only once, so they must already be on the object. A
  // missing group is added here.
  dialog_.Reset(gameObject()->GetComponent<Dialog>());
  anim_.Reset(gameObject()->GetComponent<Animator>());
  group_.Reset(gameObject()->GetComponent<UiGroup>());
  if (!group_) {
    group_.Reset(gameObject()->AddComponent<UiGroup>());
  }
  // Keeps the dialog invisible until LateUpdate first sets the alpha from the animator's state.
  group_->alpha = 0;
}

void DialogPop::LateUpdate() {
  if (!anim_ || !group_) {
    return;
  }
  // These defaults hold for any state not named below, which includes "Gone": a hidden dialog
  // stays at alpha 0.
  float alpha = 0, scale = 1;
  const float elapsed = anim_->StateTime();
  if (anim_->IsInState("Show")) {
    const float t = Clamp01(elapsed / SHOW_SECONDS);
    alpha = Evaluate(Ease::EaseOutQuad, t);
    scale = 0.7f + 0.3f * Evaluate(Ease::EaseOutBack, t);
  } else if (anim_->IsInState("Hide")) {
    const float t = Clamp01(elapsed / HIDE_SECONDS);
    alpha = 1 - t;
    // Shrinks to 0.85 while fading: halfway through, alpha is 0.5 and the scale is 1 - 0.15 * 0.25
    // = 0.9625.
    scale = 1 - 0.15f * Evaluate(Ease::EaseInQuad, t);
  } else if (anim_->IsInState(Dialog::IDLE_STATE)) {
    // The animator is idle both before the first show and after the show clip ends, so the dialog
    // itself has to tell which of the two it is.
    alpha = dialog_ && dialog_->IsShowing() ? 1.0f : 0.0f;
  }
  group_->alpha = alpha;
  gameObject()->SetLocalScale({scale, scale, 1});
}

void StatePulse::LateUpdate() {
  float s = 1;
  if (anim && anim->IsInState(state) && duration > 0) {
    // Half a sine wave: the scale rises from 1 to 1 + amount at half of `duration` and is back at
    // 1 at its end. The clamp holds it there if the state lasts longer. With the defaults the peak
    // is 1.25 at 0.225 seconds.
    s += amount * std::sin(PI * Clamp01(anim->StateTime() / duration));
  }
  gameObject()->SetLocalScale({s, s, 1});
}

// ---- Builders ---------------------------------------------------------------------------------

GameObject* AddObject(World& world, GameObject* parent, const std::string& name, Vec3 at) {
  GameObject* obj = world.CreateObject(name, parent);
  obj->SetLocalPosition(at);
  return obj;
}

// `at` is in world units while width, height and radius are in interface units. The panel is
// returned so that callers can add a border, a shadow or the button look.
UiPanel* AddPanel(World& world, GameObject* parent, Vec3 at, float width, float height, Color color,
                  float radius) {
  auto* panel = AddObject(world, parent, "Panel", at)->AddComponent<UiPanel>();
  panel->width = width;
  panel->height = height;
  panel->color = color;
  panel->radius = radius;
  return panel;
}

UiText* AddText(World& world, GameObject* parent, Vec3 at, const std::string& text, float size,
                Color color, float outline) {
  auto* label = AddObject(world, parent, "Text", at)->AddComponent<UiText>(text, size, color);
  label->outline = outline;
  label->outlineColor = UiPalette::OUTLINE;
  return label;
}

GameObject* AddButton(World& world, GameObject* parent, const std::string& label, Vec3 at,
                      float width, float height, Color color, std::function<void()> onClick) {
  GameObject* button = AddObject(world, parent, "Button_" + label, at);
  auto* face = button->AddComponent<UiPanel>();
  face->width = width;
  face->height = height;
  face->radius = std::min(height * 0.35f, 40.0f);
  face->color = color;
  face->raised = true;
  face->shadow = true;
  auto* target = button->AddComponent<PointerTarget>();
  target->interface = true;
  target->shape = PointerTarget::Shape::Box;
  // The pressable box matches the face's full size and does not include the lip below it.
  target->halfSize = {width * 0.5f, height * 0.5f, 0};
  // The handlers hold a Ref and check it, because they may be called after the panel is gone.
  Ref<UiPanel> faceRef(face);
  target->onDown.push_back([faceRef] {
    if (faceRef) {
      faceRef->pressed = true;
    }
  });
  target->onUp.push_back([faceRef] {
    if (faceRef) {
      faceRef->pressed = false;
    }
  });
  // An empty callback is left out, since calling an empty std::function throws; such a button
  // still shows its press.
  if (onClick) {
    target->onClick.push_back(std::move(onClick));
  }
  // The text is 36% of the button's height, up to 48: a button 120 high gets 43.2. It is a child
  // with its own position, so it stays in place while the face is pressed down.
  AddText(world, button, Ui(0, 4), label, std::min(height * 0.36f, 48.0f), UiPalette::TEXT, 4);
  return button;
}

DialogFrame AddDialogFrame(World& world, GameObject* root, float width, float height,
                           const std::string& title) {
  DialogFrame frame;
  frame.panel = AddPanel(world, root, {}, width, height, UiPalette::PANEL, 56);
  frame.panel->borderWidth = 8;
  frame.panel->shadow = true;
  // An inner area in a darker tone, shifted down to leave room for the ribbon: in a window 1000
  // high it is 800 high, with 120 left above and 80 below.
  AddPanel(world, root, Ui(0, -20), width - 60, height - 200, UiPalette::PANEL_DARK, 40)->color.a =
      0.45f;
  // Centred on the window's top edge, so half of its 124 units stand out above the panel.
  UiPanel* ribbon =
      AddPanel(world, root, Ui(0, height * 0.5f), width * 0.82f, 124, UiPalette::RIBBON, 40);
  ribbon->raised = true;
  ribbon->shadow = true;
  frame.title = AddText(world, root, Ui(0, height * 0.5f + 4), title, 50, UiPalette::TEXT, 5);
  return frame;
}

// Makes only the parts that do not depend on the dialog's type; the caller adds the dialog
// behaviour next and then calls FinishDialogRoot.
GameObject* AddDialogObject(World& world, const char* name) {
  GameObject* root = world.CreateObject(name);
  root->SetLocalPosition(Ui(0, 0, DIALOG_Z));
  root->AddComponent<UiGroup>();
  root->AddComponent<Animator>(DialogAnimation());
  return root;
}

void FinishDialogRoot(Dialog& dialog) {
  // The clip is the hide state itself, so the dialog goes just as its fade ends.
  dialog.hidingAnimation = DialogPop::HIDE_SECONDS;
  dialog.gameObject()->AddComponent<DialogPop>();
}

// The buttons are centred 180 to each side, so the default width of 290 leaves a gap of 70 between
// them, and a width over 360 would make them overlap. AddButton names an object after its label,
// so both are renamed to keep fixed names whatever the labels say.
void AddYesNoButtons(World& world, YesNoDialog& dialog, const YesNoButtons& look) {
  GameObject* root = dialog.gameObject();
  AddButton(world, root, look.noLabel, Ui(-180, look.y), look.width, 120, look.noColor,
            Calls(&dialog, &YesNoDialog::OnNoClick))
      ->name = "No";
  AddButton(world, root, look.yesLabel, Ui(180, look.y), look.width, 120, UiPalette::GREEN,
            Calls(&dialog, &YesNoDialog::OnYesClick))
      ->name = "Yes";
}
