#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Drawable.h"
#include "engine/Math.h"
#include "engine/Object.h"

class Animator;
class Dialog;
class UiGroup;
class UiText;
class World;
class YesNoDialog;

// The interface kit: procedural looks for the dialogs and the play screen. Sizes are in the
// units of a drawable's space (interface: 100 per world unit, the design area 1080 x 1920 with
// the origin at its centre); objects are placed in world units, so Ui() converts.

constexpr Vec3 Ui(float x, float y, float z = 0) {
  return {x / 100, y / 100, z};
}

// The colours the interface is painted with.
struct UiPalette {
  static constexpr Color PANEL = Color::Rgb(0x22315A);
  static constexpr Color PANEL_BORDER = Color::Rgb(0x6A8DE0);
  static constexpr Color PANEL_DARK = Color::Rgb(0x141D38);
  static constexpr Color RIBBON = Color::Rgb(0xF2A516);
  static constexpr Color TEXT = Color::Rgb(0xFFFFFF);
  static constexpr Color TEXT_SOFT = Color::Rgb(0xA9C1F5);
  static constexpr Color OUTLINE = Color::Rgb(0x1A1233);
  static constexpr Color GREEN = Color::Rgb(0x34B36A);
  static constexpr Color ORANGE = Color::Rgb(0xF0802A);
  static constexpr Color BLUE = Color::Rgb(0x3A7BD5);
  static constexpr Color RUBY = Color::Rgb(0xD6336C);
  static constexpr Color GREY = Color::Rgb(0x6C7689);
  static constexpr Color RED = Color::Rgb(0xD9463B);
  static constexpr Color GOLD = Color::Rgb(0xFFC93C);
  static constexpr Color STAR_SLOT = Color::Rgb(0x3A4670);
};

// A rectangle with rounded corners; as a button it has a darker lip below and a gloss band.
class UiPanel : public Drawable {
 public:
  UiPanel();

  float width = 100, height = 100, radius = 20;
  Color color = UiPalette::PANEL;
  // A rim of this width around the panel when above 0.
  float borderWidth = 0;
  Color borderColor = UiPalette::PANEL_BORDER;
  // Button look: the lip and the gloss band.
  bool raised = false;
  // A soft shadow below the panel.
  bool shadow = false;
  // Held by the pointer: drawn pressed into its lip.
  bool pressed = false;

  void Draw(Canvas& canvas) override;
};

// A five-pointed star: gold when lit, a dark slot when not.
class UiStar : public Drawable {
 public:
  UiStar();

  float radius = 50;
  bool lit = true;

  void Draw(Canvas& canvas) override;
};

// A bar filled from its object's position to the right, as wide as the UiRect on its object.
class UiFill : public Drawable {
 public:
  UiFill();

  Color color = UiPalette::GOLD;

  void Draw(Canvas& canvas) override;
};

// A round glow: a bright core inside a soft halo.
class UiDisc : public Drawable {
 public:
  UiDisc();

  float radius = 50;
  Color color = UiPalette::TEXT;
  // The halo's radius as a multiple of `radius`; 1 draws no halo.
  float halo = 1;

  void Draw(Canvas& canvas) override;
};

// A cut gem: the ruby of the price tags.
class UiGem : public Drawable {
 public:
  UiGem();

  float radius = 40;
  Color color = UiPalette::RUBY;

  void Draw(Canvas& canvas) override;
};

// Rays that turn slowly behind a badge.
class UiSunburst : public Drawable {
 public:
  UiSunburst();

  float radius = 300;
  int rays = 14;
  Color color = UiPalette::GOLD.WithAlpha(0.2f);
  float degreesPerSecond = 30;

  void Draw(Canvas& canvas) override;
};

// The look of the UiToggle on the same object: a pill with a knob that sits right when on.
class UiSwitch : public Drawable {
 public:
  UiSwitch();

  float width = 130, height = 64;

  void Draw(Canvas& canvas) override;
};

// A circular arrow: the replay sign on a button.
class UiReplayArrow : public Drawable {
 public:
  UiReplayArrow();

  float radius = 26;
  float thickness = 10;
  Color color = UiPalette::TEXT;

  void Draw(Canvas& canvas) override;
};

// Grows its object from nothing to full size the first time it becomes active.
class PopIn : public Behaviour {
 public:
  float duration = 0.35f;

  void Start() override;
  void LateUpdate() override;

 private:
  float startTime_ = 0;
};

// Plays a dialog's show and hide states on its object: scale and fade. A dialog that has not
// been shown stays invisible.
class DialogPop : public Behaviour {
 public:
  static constexpr float SHOW_SECONDS = 0.3f;
  static constexpr float HIDE_SECONDS = 0.22f;

  void Awake() override;
  void LateUpdate() override;

 private:
  Ref<Dialog> dialog_;
  Ref<Animator> anim_;
  Ref<UiGroup> group_;
};

// Pulses its object's scale while an animator is in one state.
class StatePulse : public Behaviour {
 public:
  Ref<Animator> anim;
  std::string state;
  float duration = 0.45f;
  float amount = 0.25f;

  void LateUpdate() override;
};

// ---- Builders ---------------------------------------------------------------------------------

// Depth of the dialogs: in front of the screen and its dim overlay, behind the toast.
inline constexpr float DIALOG_Z = -2;

GameObject* AddObject(World& world, GameObject* parent, const std::string& name, Vec3 at);
UiPanel* AddPanel(World& world, GameObject* parent, Vec3 at, float width, float height, Color color,
                  float radius);
UiText* AddText(World& world, GameObject* parent, Vec3 at, const std::string& text, float size,
                Color color, float outline = 0);
// A raised panel with a label and an interface pointer target that calls onClick.
GameObject* AddButton(World& world, GameObject* parent, const std::string& label, Vec3 at,
                      float width, float height, Color color, std::function<void()> onClick);
// A dialog's window: shadow, bordered panel and a ribbon carrying the title text.
struct DialogFrame {
  UiPanel* panel = nullptr;
  UiText* title = nullptr;
};
DialogFrame AddDialogFrame(World& world, GameObject* root, float width, float height,
                           const std::string& title);

// A button callback that reaches the dialog only while it exists.
template <class D, class Method>
std::function<void()> Calls(D* dialog, Method method) {
  return [ref = Ref<D>(dialog), method] {
    if (D* d = ref.Get()) {
      std::invoke(method, d);
    }
  };
}

// The root of every dialog template: a fade group, the animator with the dialogs' show and
// hide states, the dialog behaviour D with the matching hiding clip, and the look that plays
// those states as a scale and a fade.
GameObject* AddDialogObject(World& world, const char* name);
void FinishDialogRoot(Dialog& dialog);
template <class D>
D* AddDialogRoot(World& world, const char* name) {
  auto* dialog = AddDialogObject(world, name)->AddComponent<D>();
  FinishDialogRoot(*dialog);
  return dialog;
}

// The answers of a yes/no dialog: "No" on the left, "Yes" on the right, at height `y`.
struct YesNoButtons {
  const char* noLabel = "No";
  Color noColor = UiPalette::RED;
  const char* yesLabel = "Yes";
  float width = 290;
  float y = -170;
};
// Adds the two answers, named "No" and "Yes", each calling its answer on the dialog while it
// exists.
void AddYesNoButtons(World& world, YesNoDialog& dialog, const YesNoButtons& look = {});
