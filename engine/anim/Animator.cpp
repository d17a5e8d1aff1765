/*
 * Steps through a controller's states, keeping the live data in arrays that run parallel to the
 * controller's parameters and layers. The controller itself is only read. Most entry points call
 * Sync first, which rebuilds the arrays when another controller was assigned, so the indices
 * resolved at load fit them. Update ages the states and then lets Evaluate take transitions.
 */
#include "engine/anim/Animator.h"

#include "engine/core/Time.h"
#include "engine/serial/FieldVisitor.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Animator);

namespace {
const std::string kNone;
}

void Animator::Visit(FieldVisitor& v) {
  Field(v, "runtimeAnimatorController", runtimeAnimatorController);
}

void Animator::Awake() {
  Rebind();
}

void Animator::Rebind() {
  RebindNow();
}

void Animator::Sync() const {
  if (bound_ != runtimeAnimatorController) RebindNow();
}

// Const because readers may trigger it; all it writes is mutable. Rebinding drops parameter values
// and state times without raising OnStateChanged.
void Animator::RebindNow() const {
  bound_ = runtimeAnimatorController;
  values_.clear();
  states_.clear();
  stateTime_.clear();
  if (!bound_) return;
  for (const auto& p : bound_->parameters) values_.push_back(p.defaultValue);
  // A layer without states gets -1, which CurrentStateName reports as the shared empty name.
  for (const auto& l : bound_->layers) states_.push_back(l.states.empty() ? -1 : l.defaultIndex);
  stateTime_.assign(states_.size(), 0.0f);
}

void Animator::SetBool(std::string_view name, bool value) {
  Sync();
  if (!bound_) return;
  const int i = bound_->FindParameter(name);
  if (i >= 0) values_[static_cast<std::size_t>(i)] = value;
}

bool Animator::GetBool(std::string_view name) const {
  Sync();
  if (!bound_) return false;
  const int i = bound_->FindParameter(name);
  return i >= 0 && values_[static_cast<std::size_t>(i)];
}

bool Animator::HasParameter(std::string_view name) const {
  Sync();
  return bound_ && bound_->FindParameter(name) >= 0;
}

const std::string& Animator::CurrentStateName(int layer) const {
  Sync();
  if (!bound_ || layer < 0 || layer >= layerCount()) return kNone;
  const int s = states_[static_cast<std::size_t>(layer)];
  const auto& states = bound_->layers[static_cast<std::size_t>(layer)].states;
  return s >= 0 && s < static_cast<int>(states.size()) ? states[static_cast<std::size_t>(s)].name
                                                       : kNone;
}

Animator::StateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  StateInfo info;
  // Comes before the bounds check because this call syncs, and layerCount reads the rebuilt array.
  info.name = CurrentStateName(layer);
  if (layer >= 0 && layer < layerCount()) info.time = stateTime_[static_cast<std::size_t>(layer)];
  return info;
}

void Animator::Evaluate() {
  Sync();
  if (!bound_) return;
  for (int li = 0; li < layerCount(); ++li) {
    const auto& layer = bound_->layers[static_cast<std::size_t>(li)];
    int& current = states_[static_cast<std::size_t>(li)];
    for (const auto& t : layer.transitions) {
      // A negative fromIndex matches any state except the target, so such a transition doesn't
      // restart the state it leads to while its conditions keep holding.
      if (t.fromIndex >= 0 ? t.fromIndex != current : t.toIndex == current) continue;
      bool hold = true;
      for (const auto& c : t.conditions)
        hold = hold && values_[static_cast<std::size_t>(c.parameterIndex)] == c.value;
      if (!hold) continue;
      const std::string from = CurrentStateName(li);
      current = t.toIndex;
      stateTime_[static_cast<std::size_t>(li)] = 0;
      OnStateChanged.Invoke(li, from, CurrentStateName(li));
      break;
    }
  }
}

void Animator::Update() {
  // Time is added before Evaluate, so a state entered in this frame begins at exactly 0.
  for (float& t : stateTime_) t += Time::deltaTime();
  Evaluate();
}

}  // namespace engine
