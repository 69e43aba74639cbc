/*
 * Runs a small state machine over a shared, read-only controller. Setters only record triggers and
 * booleans; EngineTick later tests them against the transitions in the order they were added, and
 * the first match wins. If none matches, the state's clock advances and may lead to the timed
 * successor. Every state change goes through Enter, which restarts the clock.
 */
#include "engine/Animator.h"

AnimatorController& AnimatorController::AddState(std::string name, float duration,
                                                 std::string next) {
  states.push_back({std::move(name), duration, std::move(next)});
  return *this;
}

AnimatorController& AnimatorController::OnTrigger(std::string from, std::string trigger,
                                                  std::string to) {
  transitions.push_back({std::move(from), std::move(trigger), {}, true, std::move(to)});
  return *this;
}

AnimatorController& AnimatorController::OnBool(std::string from, std::string name, bool value,
                                               std::string to) {
  transitions.push_back({std::move(from), {}, std::move(name), value, std::move(to)});
  return *this;
}

Animator::Animator() : Animator(std::make_shared<AnimatorController>()) {}

Animator::Animator(std::shared_ptr<const AnimatorController> controller)
    : controller_(std::move(controller)) {
  engineTicked_ = true;
  if (!controller_->states.empty()) {
    current_ = controller_->states.front().name;
  }
}

void Animator::SetTrigger(const std::string& name) {
  triggers_.insert(name);
}

void Animator::ResetTrigger(const std::string& name) {
  triggers_.erase(name);
}

void Animator::SetBool(const std::string& name, bool value) {
  bools_[name] = value;
}

bool Animator::GetBool(const std::string& name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

float Animator::NormalizedTime() const {
  const auto* state = Find(current_);
  // Untimed and zero-length states give 0, which also avoids dividing by zero.
  return state && state->duration > 0 ? stateTime_ / state->duration : 0;
}

void Animator::Play(const std::string& state) {
  Enter(state);
}

const AnimatorController::State* Animator::Find(const std::string& name) const {
  for (const auto& s : controller_->states) {
    if (s.name == name) {
      return &s;
    }
  }
  return nullptr;
}

// The name is not checked: with an unknown one Find returns null, so no timed end applies and only
// a transition or Play leads out. Entering the current state again restarts its clock.
void Animator::Enter(const std::string& name) {
  current_ = name;
  stateTime_ = 0;
}

void Animator::EngineTick(float dt) {
  // At most one transition a tick, as authored state machines do.
  for (const auto& tr : controller_->transitions) {
    if (!tr.from.empty() && tr.from != current_) {
      continue;
    }
    if (!tr.trigger.empty()) {
      if (triggers_.count(tr.trigger)) {
        // Using up the trigger keeps it from firing again next tick; other set triggers stay
        // pending.
        triggers_.erase(tr.trigger);
        Enter(tr.to);
        // Returning here skips the clock, so the new state starts at 0 and this tick's dt is not
        // counted.
        return;
      }
    } else if (!tr.boolName.empty() && GetBool(tr.boolName) == tr.boolValue && tr.to != current_) {
      Enter(tr.to);
      return;
    }
  }
  stateTime_ += dt * speed;
  const auto* state = Find(current_);
  // The small tolerance absorbs float rounding, so a sum just short of the duration still ends the
  // state on that tick. Time beyond the end is dropped: 0.55 s into a 0.5 s state, the next one
  // starts at 0.
  if (state && state->duration >= 0 && stateTime_ >= state->duration - 1e-6f &&
      !state->next.empty()) {
    Enter(state->next);
  }
}
