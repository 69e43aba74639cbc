#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/Object.h"

// Stand-in for an authored animation state machine: named states with durations, transitions
// taken on triggers or boolean parameters, and a state that follows when a timed state ends.
// The first state added is the entry state. Triggers stay set until a transition uses them
// (or ResetTrigger), as in the usual engines.
struct AnimatorController {
  struct State {
    std::string name;
    float duration = -1;  // seconds; negative = stays until a transition leaves it
    std::string next;     // state entered when the duration has run out
  };
  struct Transition {
    std::string from;      // empty = from any state
    std::string trigger;   // a trigger name, or
    std::string boolName;  // a boolean parameter that must equal boolValue
    bool boolValue = true;
    std::string to;
  };
  std::vector<State> states;
  std::vector<Transition> transitions;

  AnimatorController& AddState(std::string name, float duration = -1, std::string next = {});
  AnimatorController& OnTrigger(std::string from, std::string trigger, std::string to);
  AnimatorController& OnBool(std::string from, std::string name, bool value, std::string to);
};

class Animator : public Behaviour {
 public:
  Animator();
  explicit Animator(std::shared_ptr<const AnimatorController> controller);

  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  bool IsTriggerSet(const std::string& name) const { return triggers_.count(name) > 0; }
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;

  const std::string& CurrentStateName() const { return current_; }
  bool IsInState(const std::string& name) const { return current_ == name; }
  // Seconds spent in the current state, scaled by `speed`.
  float StateTime() const { return stateTime_; }
  // Fraction of a timed state played so far (0 for untimed states).
  float NormalizedTime() const;
  // Playback speed; 0 freezes the animation.
  float speed = 1;

  void Play(const std::string& state);
  void EngineTick(float dt) override;

 private:
  const AnimatorController::State* Find(const std::string& name) const;
  void Enter(const std::string& name);

  std::shared_ptr<const AnimatorController> controller_;
  std::string current_;
  float stateTime_ = 0;
  std::set<std::string> triggers_;
  std::map<std::string, bool> bools_;
};
