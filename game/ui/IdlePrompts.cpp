/*
 * Turns the idle timer's start and stop events into a run of hand hints. While isIdle is set and
 * no hint is in progress, Update calls the subclass's RunIdle, which can start a guide through
 * Press or Drag. Those set idleInProgress, and the callback from Done clears it when the guide
 * ends, which lets Update ask for the next one.
 */
#include "game/ui/IdlePrompts.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/HandPrompt.h"
#include "game/ui/IdleTimer.h"

namespace zk {

void IdlePrompts::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "handPrompt", handPrompt);
}

void IdlePrompts::Subscribe() {
  IdleTimer* timer = IdleTimer::Instance();
  if (timer == nullptr) return;
  // Awake and OnEnable both come here, so the old handlers are removed first to keep each event
  // from calling this object twice.
  timer->onIdleStart.Remove(this, &IdlePrompts::OnIdleStart);
  timer->onIdleStop.Remove(this, &IdlePrompts::OnIdleEnd);
  timer->onIdleStart.Add(this, &IdlePrompts::OnIdleStart);
  timer->onIdleStop.Add(this, &IdlePrompts::OnIdleEnd);
  // Picks up an idle spell that began before this object subscribed.
  isIdle = timer->IsIdle;
  subscribed = true;
}

void IdlePrompts::Awake() {
  idleInProgress = false;
  Subscribe();
  OnAwake();
}

void IdlePrompts::OnEnable() {
  Subscribe();
}

void IdlePrompts::OnDestroy() {
  if (!subscribed || !IdleTimer::exists() || IdleTimer::Quitting()) return;
  if (IdleTimer* timer = IdleTimer::Instance()) {
    timer->onIdleStart.Remove(this, &IdlePrompts::OnIdleStart);
    timer->onIdleStop.Remove(this, &IdlePrompts::OnIdleEnd);
  }
}

void IdlePrompts::OnIdleStart() {
  isIdle = true;
  RunIdle();
}

void IdlePrompts::OnIdleEnd() {
  isIdle = false;
  if (handPrompt != nullptr) handPrompt->Finish();
}

// As long as RunIdle starts nothing it is called again on each update, so overrides should return
// quickly.
void IdlePrompts::Update() {
  if (isIdle && !idleInProgress) RunIdle();
}

// The hand may finish after this object has gone, so the callback tests the Ref before writing.
std::function<void()> IdlePrompts::Done() {
  engine::Ref<IdlePrompts> self(this);
  return [self] {
    if (self) self->idleInProgress = false;
  };
}

void IdlePrompts::Press(void (HandPrompt::*guide)(glm::vec3, std::function<void()>), glm::vec3 at) {
  if (handPrompt == nullptr) return;
  // Set before the guide is called, so that a callback arriving during the call is not
  // overwritten.
  idleInProgress = true;
  (handPrompt->*guide)(at, Done());
}

void IdlePrompts::Drag(void (HandPrompt::*guide)(glm::vec3, glm::vec3, engine::Sprite*, glm::vec2,
                                                 std::function<void()>),
                       glm::vec3 from, glm::vec3 to, engine::Sprite* picture, glm::vec2 size) {
  if (handPrompt == nullptr) return;
  idleInProgress = true;
  (handPrompt->*guide)(from, to, picture, size, Done());
}

bool IdlePrompts::Visible(const engine::Component* button) {
  if (button == nullptr || !button->gameObject()->activeInHierarchy()) return false;
  const glm::vec3 s = button->transform()->localScale();
  return s.x != 0.0f && s.y != 0.0f;
}

glm::vec3 IdlePrompts::ScreenPoint(const engine::Component* control) {
  if (control == nullptr) return glm::vec3(0.0f);
  if (auto* rt = dynamic_cast<const engine::RectTransform*>(control->transform())) {
    // Corners 0 and 2 are diagonally opposite, so their mean is the middle: (100, 50) and (300,
    // 150) give (200, 100).
    const auto corners = rt->GetWorldCorners();
    return (corners[0] + corners[2]) * 0.5f;
  }
  return ScreenOfWorld(control->transform()->position());
}

glm::vec3 IdlePrompts::ScreenOfWorld(glm::vec3 world) {
  const engine::Camera* camera = engine::Camera::main();
  if (camera == nullptr) return glm::vec3(0.0f);
  glm::vec3 s = camera->WorldToScreenPoint(world);
  s.z = 0.0f;
  return s;
}

}  // namespace zk
