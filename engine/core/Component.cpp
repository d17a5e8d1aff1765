/*
 * Forwards identity and activity queries to the owning game object, and passes enabling and
 * routines on to Lifecycle and RoutineRunner. Whatever goes through gameObject_ needs a component
 * that is already attached.
 */
#include "engine/core/Component.h"

#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineRunner.h"

namespace engine {

Component::~Component() = default;

Transform* Component::transform() const {
  return gameObject_->transform();
}
const std::string& Component::name() const {
  return gameObject_->name();
}
void Component::SetName(std::string value) {
  gameObject_->SetName(std::move(value));
}
const std::string& Component::tag() const {
  return gameObject_->tag();
}
bool Component::CompareTag(std::string_view t) const {
  return gameObject_->CompareTag(t);
}

// The flag changes before Lifecycle hears of it, and setting the same value again reports nothing.
void Component::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  Lifecycle::OnEnabledChanged(this);
}

// Stays false until OnEnable has been called, even when the flag and the hierarchy are both
// active.
bool Component::isActiveAndEnabled() const {
  return enabled_ && onEnableCalled_ && gameObject_->activeInHierarchy();
}

void Component::Visit(FieldVisitor&) {}

RoutineHandle Component::StartCoroutine(Routine routine) {
  // A component waiting to be destroyed is refused as well, with the same warning.
  if (!gameObject_->activeInHierarchy() || IsDestroyPending()) {
    Log::Warning("routine not started: '" + gameObject_->name() + "' is inactive");
    return {};
  }
  return RoutineHandle(RoutineRunner::Start(this, std::move(routine)));
}

// An empty handle, or one whose routine belongs to another component, is ignored.
void Component::StopCoroutine(const RoutineHandle& handle) {
  if (handle.record() && handle.record()->owner == this) RoutineRunner::Stop(handle.record());
}

void Component::StopAllCoroutines() {
  RoutineRunner::StopOwner(this);
}

}  // namespace engine
