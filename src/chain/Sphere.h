#pragma once

#include <optional>
#include <string>
#include <vector>

#include "chain/SphereKinds.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Tween.h"

class SphereController;

// A ball: rolling in a chain on a path, waiting in the cannon, in flight, or the path-trace
// marker. A chain segment is a run of balls joined by leader/follower links; only its head
// moves itself, every other ball is placed a fixed distance behind its leader.
class Sphere : public Behaviour {
 public:
  using Type = SphereType;
  using Status = SphereStatus;

  static constexpr float RADIUS = 0.26f;
  static constexpr float FLYING_SPEED = 12;
  static constexpr float REVERSE_SPEED = 5;
  static constexpr float BACKWARD_SPEED = 2.5f;
  static constexpr float PUSH_SPEED = 3.5f;
  static constexpr float REPLACE_SPEED = 3.4f;
  static constexpr float JOIN_TIME = 0.06f;
  static constexpr float SLOWDOWN_TIME_LONG = 7;
  static constexpr float SLOWDOWN_TIME_SHORT = 5;

  // Path distance between two linked balls.
  static constexpr float SPACING = 2 * RADIUS;
  // One free ball slot: a new ball may enter once the last one is this far from the start.
  static constexpr float FREE_SLOT = 4 * RADIUS;
  // While joining, the slot is open once the two neighbours are this far apart.
  static constexpr float SLOT_OPEN = 1.014f;
  static constexpr float SLOMOTION_SPEED = 3.6f;
  // Speed at which a new segment head enters before the slow-down eases it.
  static constexpr float ENTRY_SPEED = 4;
  // Spin rates (degrees per unit of speed or per second).
  static constexpr float ROLL_SPIN = 160;
  static constexpr float FLYING_SPIN = 200;
  static constexpr float JOINING_SPIN = 200;
  static constexpr float PREPARING_SPIN = 500;
  // Trigger circle: a little over RADIUS, so linked balls 0.52 apart stay in contact.
  static constexpr float COLLIDER_RADIUS = 0.27f;
  // Covers sit this much nearer the viewer than their ball; the shadow sits down-right.
  static constexpr float COVER_OFFSET = 0.27f;
  static constexpr Vec3 SHADOW_OFFSET{0.07f, -0.07f, 0};
  // An exploding ball shrinks away over this long before it is removed.
  static constexpr float EXPLODE_TIME = 0.4f;

  Vec3 rotateAxis;
  Vec3 velocity;  // smoothing state of the joining slide
  float beginJointTime = 0;
  bool pushing = false;  // this head is pushed aside by an insertion
  bool pendingEndReplacingPusher = false;
  bool isPausing = false;  // does not move this frame
  bool needBackwarding = false;
  bool isFallingHole = false;
  Ref<Sphere> touchedPusher;  // while flying: the pusher it is passing through
  float speedBeforeBackwarding = 0;
  float speedBeforePushing = 0;
  // What the push added to the speed of the segment ahead of the slot.
  float pushSpeed = 0;
  Ref<GameObject> shadow, iceCover, protectCover;
  Status status = Status::Moving;
  Type type = Type::Sphere1;
  bool isBallHasBooster = false;
  BallBoosterType ballBoosterType = BallBoosterType::Rain;
  float speed = 0;  // along the path, world units per second
  bool slomotion = false;
  int pathIndex = 0;  // the way point at or behind the ball
  Vec3 flyingDirection;
  Ref<Sphere> jointLeader, jointFollower;  // while joining: the neighbours ahead and behind
  Ref<SphereController> controller;
  bool isBackwarding = false;
  bool replacingPusher = false;
  bool pendingReplacingPusher = false;
  bool willExplode = false;
  int colorIndex = 0;  // a colour shot paints this colour
  Type hiddenType = Type::Sphere1;
  int iceLayer = 0;
  int protectLayer = 0;
  std::optional<float> tweeningTo;  // where a running eased speed change is heading
  Event<Sphere*> onDestroyed;
  static inline int soluongbang = 0;  // hazard hits, shared by all balls
  // A ball other than a pusher or the path-trace marker rolled into an end hole.
  static inline Event<> onFellIntoHole;
  // A chain ball carrying a booster exploded: the session or the cannon sets it off.
  static inline Event<BallBoosterType> onBoosterSetOff;
  bool isAutoChangingColor = false;
  // Whether the balls' spin is ever drawn. It changes nothing but the look, so a run that
  // shows no picture (headless, no screenshot) turns it off and no step computes it.
  static inline bool spinDrawn = true;

  // ---- links ------------------------------------------------------------------------------
  Sphere* leader() const { return _leader.Get(); }
  Sphere* follower() const { return _follower.Get(); }
  // Also makes this ball b's follower; none changes only this ball.
  void SetLeader(Sphere* b);
  // Also makes this ball b's leader; none changes only this ball.
  void SetFollower(Sphere* b);
  bool isHeader() const { return !_leader; }
  // The leader unless it is hidden; the follower unless it is hidden or a pusher.
  Sphere* newLeader() const;
  Sphere* newFollower() const;

  int direction() const { return _direction; }
  // A new value also runs OnDirectionChanged.
  void SetDirection(int direction);
  virtual void OnDirectionChanged() {}

  // The ball ahead in the path's list (possibly in another segment), the one behind; none at
  // the ends. The index forms use a known list index instead of looking the ball up.
  Sphere* GetNext() const;
  Sphere* GetPrevious() const;
  Sphere* GetNext(int listIndex) const;
  Sphere* GetPrevious(int listIndex) const;
  static Sphere* GetHead(Sphere* from);
  Sphere* GetHead() { return GetHead(this); }

  // ---- life -------------------------------------------------------------------------------
  // Joins a path: its controller is this one, its position way point 0.
  void Init(SphereController* pathController);
  // Leaves the cannon in flight along flyingDirection.
  void Fly();
  // Leaves the chain and goes: gone at once, or shrinking away when exploding.
  void MyDestroy();
  void Explode();
  // Exploding or destroyed: out of every chain, whatever its object still shows.
  bool IsLeaving() const { return status == Status::Exploding || status == Status::Destroyed; }
  // An exploded ball that carries a booster sets off the booster's action.
  void CheckBooster();
  // One ice or protective layer cracks off.
  void BreakIce();
  void BreakProtect();
  // Makes room ahead of this joining ball: the segment of jointLeader hurries on, cut off from
  // the balls behind the slot.
  void PushHeadToJoin();
  // Which of the two slots beside a touched ball a shot at `shot` flying along `flight` takes:
  // a clearly nearer one, else one clearly better aligned with the flight, else the nearer one;
  // a tie goes behind. True for the slot ahead.
  static bool ChoosesAhead(const Vec3& shot, const Vec3& flight, const Vec3& ahead,
                           const Vec3& behind);
  // Drives this head into the pusher ahead to take its place.
  void BeginReplacingPusher(Sphere* pusher);
  void EndReplacingPusher();
  // Gives an uncovered ball 3 ice layers.
  void AddIceCover();
  // Makes this a change-colour ball taking a random colour every `rate` seconds.
  void AutoChangeColor(float rate);
  void RandomColor();

  // ---- matching -----------------------------------------------------------------------------
  // The run of this ball's kind around it (bomb marks bridge), front first; empty for a Convat
  // no bomb has marked.
  std::vector<Sphere*> GetTheSames();
  // The longest run a multicolour ball joins with its neighbours, front first; empty when it
  // has none.
  std::vector<Sphere*> GetTheSamesOfMultiColor();
  // Up to `radius` balls ahead (nearest first), this ball, then up to `radius` balls behind,
  // stopping before a pusher.
  std::vector<Sphere*> GetAroundSpheres(int radius);

  // ---- speed ------------------------------------------------------------------------------
  void SetSpeed(float s);
  void SetSpeedAtOnce(float s);
  // A linear change from `from` to `to` over `time` seconds; clears tweeningTo at its end.
  void ChangeSpeedValue(float from, float to, float time);
  // Takes speed, pending target speed, direction, pause and backward roll from the leader.
  void CopyArgs(const Sphere& from);
  void BeginBackwarding();
  void EndBackwarding();
  // Takes on the backward roll of `from`, whose motion this ball goes on with.
  void CopyBackwarding(const Sphere& from);
  float GetRemainingTime() const;

  // ---- the path ---------------------------------------------------------------------------
  // The point `distance` along the path from `marker`, toward the start for side −1 and
  // toward the end otherwise; sets `index` to its way point. None when the path ends first.
  std::optional<Vec3> GetPosition(const Sphere& marker, int side, float distance, int& index) const;
  // Way point pathIndex + 1 when rolling forward, pathIndex when rolling back.
  Vec3 destination() const;
  // Path length from a to b, positive when b is farther along.
  static float GetDistance(const Sphere& a, const Sphere& b);
  float DistanceToIndex() const;
  float GetDistanceToEnd() const;

  // ---- per frame --------------------------------------------------------------------------
  // The movement step, run by the path controller.
  void MyUpdate();
  // Finishes a join after every ball of the path has moved.
  void MyLateUpdate();
  // Moves a segment head along the way points; false when it fell into the hole.
  bool UpdateLeaderPosition(float s);
  // True when the last ball of this head's segment is at the start of the path.
  bool RearReachedStart() const;
  // The speed it rolls at: its own, plus the rush of a lost level toward the hole.
  float RollSpeed() const;
  // Spin by an aiming direction.
  void UpdateRotation(const Vec3& v, float rate);
  // Spin by the rolling direction on the path.
  virtual void UpdateRotation(float s);
  // The ball's rotation with its spin so far, for drawing. Steps only add up the turn about
  // the current spin axis; it goes into the rotation when the axis changes, so steps nobody
  // draws seldom compute it, and drawing changes nothing (a window shows what a headless run
  // of the same steps shows).
  Quat SpunRotation() const;
  // Puts the spin added up so far into the rotation.
  void ApplySpin();

  void Start() override;
  // The visual step: spin of waiting, joining and flying balls; flight; decorations follow.
  void Update() override;
  void OnDestroy() override;
  // Shots landing, segments meeting, joining balls finding their neighbours, hazards.
  void OnTriggerEnter(GameObject& other) override;
  void OnTriggerExit(GameObject& other) override;

 protected:
  void PlaceDecorations();
  // Turns the ball about a world axis in the x-y plane by this angle (degrees).
  void Spin(const Vec3& axis, float degrees);

 private:
  Ref<GameObject> MakeCover(const std::string& templateName,
                            const std::vector<std::string>& sprites, int layers);
  // Removes the shadow and covers with the ball (after `delay` seconds when positive).
  void DestroyDecorations(float delay);
  // The step of a joining ball (slide into its slot).
  void UpdateJoining();
  void FinishJoining(const Vec3& target);
  // The speed the segment this ball pushed aside rolls at once the push is over.
  float SpeedAfterPush() const;
  // The push on the segment led by `head` is over: it rolls at `s`.
  static void EndPush(Sphere& head, float s);
  void StopSpeedChange();

  // Contacts with another ball, by this ball's status.
  void MeetBall(Sphere& other);
  // This segment head has caught up with `tail`, the last ball of the segment ahead.
  void CatchUp(Sphere& tail);
  // This shot has reached the chain ball `target`.
  void Strike(Sphere& target);
  void RecolorAround(Sphere& target);
  void BreakObstacle(Sphere& obstacle);
  // Puts this shot into the chain beside `target`, ahead or behind, and starts its slide.
  void InsertBeside(Sphere& target);
  // This joining ball touches a ball of its path.
  void TouchWhileJoining(Sphere& other);
  // This joining ball has found the segment ahead: a pusher replacement of the segment behind
  // it ends there.
  void EndReplacementBehind();
  // One ice (or protective) layer more, from a boss hazard, or one less, with the cover's look
  // and the crack effect.
  void AddLayer(bool ice);
  void RemoveLayer(bool ice);

  int _direction = 1;
  Ref<Sphere> _leader, _follower;
  TweenId speedTween_ = 0;
  bool leaving_ = false;  // MyDestroy is under way
  // The spin not yet in the rotation: degrees about one axis.
  Vec3 spinAxis_;
  float spinDegrees_ = 0;
};
