#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "chain/Attacks.h"
#include "chain/SessionLinks.h"
#include "chain/Sphere.h"
#include "engine/Input.h"
#include "engine/Instance.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"

class UIEvent;

// One ball seat of the cannon.
struct Slot {
  Ref<GameObject> transform;  // where the seat's ball sits; hangs under the cannon root
  Ref<Sphere> sphere;         // the ball in the seat, none when empty
};

// The cannon: holds the current and the next ball, fires the current one toward the held
// pointer, swaps the two when its body is pressed, and swaps in power-up balls on request.
// It sits on the cannon body, a child of the cannon root, which turns (Rotate) or slides along
// a rail (Up, Down); the seats and their balls hang under the root and follow it.
class BallShooter : public Behaviour, public BallShooterLink {
 public:
  using Type = ShooterType;
  // A ball action waiting for the cannon to be idle.
  using ApplyUpdate = std::function<void()>;

  // Largest jump of a ball toward a seat when balls move up or swap.
  static constexpr float SEAT_REACH = 2;
  static constexpr float EXCHANGE_TIME = 0.2f;
  // Keyboard play: Tab or Down swaps the balls, Space or Up fires along the aim, the side
  // arrows turn a turning cannon (slide a rail cannon) a step per press and on while held.
  // With Up and Down the arrows alone play, as does a gamepad's D-pad.
  static constexpr Input::Key SWAP_KEY = Input::Key::Tab;
  static constexpr Input::Key FIRE_KEY = Input::Key::Space;
  static bool SwapKeyPressed(const Input& input) {
    return input.KeyPressed(SWAP_KEY) || input.KeyPressed(Input::Key::Down);
  }
  static bool FireKeyPressed(const Input& input) {
    return input.KeyPressed(FIRE_KEY) || input.KeyPressed(Input::Key::Up);
  }
  static constexpr float TURN_STEP_DEGREES = 3;
  static constexpr float TURN_DEGREES_PER_SECOND = 90;
  // A rail cannon's slide, in world units.
  static constexpr float SLIDE_STEP = 0.25f;
  static constexpr float SLIDE_PER_SECOND = 6;

  static inline Instance<BallShooter> instance;

  // ---- settings ---------------------------------------------------------------------------
  // 0: the current ball's seat, 1: the next ball's.
  std::array<Slot, 2> slots;
  Ref<UIEvent> uiEvent;

  // ---- state ------------------------------------------------------------------------------
  Attacks attacks;
  Type type = Type::Rotate;
  Ref<Sphere> flyingBall;  // the ball fired last
  bool isCannonPointerDown = false;
  bool isReplacing = false;
  bool isExchanging = false;
  bool slomotion = false;  // balls fired now fly slowly
  // A mouse is in use: its pointer has moved without a press, so the aim is always shown.
  bool pointerHovers = false;
  ApplyUpdate applyUpdate;
  int removeID = 0;  // fire hits so far; names the latest slow-motion period

  // Registers the instance and listens for boosters set off on the chains.
  void Awake() override;
  void Start() override;
  // Fires toward the held pointer when nothing else claims it; turns toward a hovering one;
  // swaps on the mouse's other button and Tab; steers and fires by keys.
  void Update() override;

  void SetUp(const Attacks& levelAttacks) override;
  // Fills the empty seats from seat 0 on (with `ballType`: also replaces balls of other kinds),
  // stopping after seat `number` − 1 when a number is given.
  void SpawnBalls(std::optional<Sphere::Type> ballType = std::nullopt,
                  std::optional<int> number = std::nullopt);
  // Fires the current ball; refused without one, while a transition is under way, and for a
  // touch that gives no direction (on the pivot itself); the cannon then keeps its aim.
  void Shoot(const Vec3& touchPoint);
  // Moves the next ball up and refills its seat.
  void ReplaceBall();
  void OnReplaceBallComplete();
  // Swaps the current and the next ball.
  void ExchangeBalls();
  void UpdateBalls() override;
  // Power-up balls: both seats multicolour; the current ball a bomb; the current ball a
  // colour shot. Loading one that a shot collected from a pick-up ends that shot's flight.
  void CreateMultiColors();
  void CreateBomb();
  void CreateColor();
  void OnCannonPointerDown();
  void OnCannonPointerUp();
  // A swap asked for without touching the cannon (the other mouse button, Tab).
  void SwapFromCommand();
  // Turns a turning cannon toward a pointer that only hovers, so a mouse player sees the aim
  // before pressing. Only the look: nothing is fired and the aim of the last shot is kept.
  void AimAt(const Vec3& point);
  // Turns (or slides) the cannon by the held side arrows; a press moves one step at once.
  void SteerByKeys(const Input& input);
  // Fires the current ball where the cannon points now.
  void ShootAlongAim();
  // A boss fire ball struck the cannon: shots fly slowly for a while.
  void HitByFire(GameObject& fire);
  Routine RemoveSlomotion(int id);

  // The object that turns or slides: the cannon body's parent, or the body itself when it
  // stands alone.
  GameObject& Root() const;

 private:
  bool IsBusy() const { return isReplacing || isExchanging; }
  // Whether the player may act on the cannon now: playing, no dialog up, no bomb rain falling.
  bool AcceptsInput() const;
  // Marks the swap guide done once the player has swapped.
  static void CompleteSwapGuide();
  // Runs the pending ball action, if any.
  void ApplyPending();
  // A power-up ball: pending until idle, then loaded on the next frame; a power-up a shot
  // collected then ends that shot's flight.
  void LoadPowerUp(Sphere::Type ballType, bool endsFlight);
  Vec3 TowardSeat(int seat) const;

  // The frame of the latest press on the cannon itself.
  std::int64_t cannonPressFrame_ = -1;
};
