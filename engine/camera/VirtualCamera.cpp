/*
 * Keeps a shared list of enabled virtual cameras and works out where each wants to be. Enabling a
 * camera lists it and gives it a fresh activation number; disabling removes it. UpdateState then
 * eases the stored state toward the target, or jumps when warp_ is set, and moves the camera's own
 * object to match.
 */
#include "engine/camera/VirtualCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/CameraTargetGroup.h"
#include "engine/serial/FieldVisitor.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(VirtualCamera);

namespace {
// A static inside a function is built on first use, so the order in which source files initialize
// does not matter.
std::vector<VirtualCamera*>& Registry() {
  static std::vector<VirtualCamera*> all;
  return all;
}
std::uint64_t& Counter() {
  static std::uint64_t n = 0;
  return n;
}

glm::vec3 TargetPoint(Transform* t) {
  // Asks the group directly, since its object only reaches the centre in the group's own
  // LateUpdate.
  if (auto* group = t->gameObject()->GetComponent<CameraTargetGroup>()) return group->Center();
  return t->position();
}

float Damp(float current, float target, float time, float dt) {
  if (!(time > 0.0f) || !(dt > 0.0f)) return target;
  // Frame-rate independent: the gap shrinks to 1 % over `time` seconds.
  return target + (current - target) * std::exp(-4.6f * dt / time);
}
}  // namespace

const std::vector<VirtualCamera*>& VirtualCamera::All() {
  return Registry();
}

void VirtualCamera::Visit(FieldVisitor& v) {
  Field(v, "priority", priority);
  Field(v, "orthographicSize", orthographicSize);
  Field(v, "follow", follow_);
  Field(v, "lookAt", lookAt_);
  Field(v, "followOffset", followOffset);
  Field(v, "damping", damping);
}

void VirtualCamera::OnEnable() {
  // Counting starts at 1, so an enabled camera ranks above the initial 0.
  activation_ = ++Counter();
  warp_ = true;
  auto& all = Registry();
  if (std::find(all.begin(), all.end(), this) == all.end()) all.push_back(this);
  // With warp_ set this lands on the target at once, so the state is current before the brain's
  // next update.
  UpdateState(0.0f);
}

void VirtualCamera::OnDisable() {
  std::erase(Registry(), this);
}

void VirtualCamera::SetFollow(Transform* t) {
  follow_ = t;
  warp_ = true;
}

void VirtualCamera::SetLookAt(Transform* t) {
  lookAt_ = t;
  warp_ = true;
}

void VirtualCamera::UpdateState(float dt) {
  state_.orthographicSize = orthographicSize;
  Transform* target = follow_ ? follow_.get() : lookAt_.get();
  if (target == nullptr) {
    // Without a target the object's own placement is the view, and the offset is not added.
    state_.position = transform()->position();
    warp_ = false;
    return;
  }
  const glm::vec3 want = TargetPoint(target) + followOffset;
  if (warp_) {
    state_.position = want;
    warp_ = false;
  } else {
    state_.position.x = Damp(state_.position.x, want.x, damping.x, dt);
    state_.position.y = Damp(state_.position.y, want.y, damping.y, dt);
    // Depth is not damped; only x and y have a damping time.
    state_.position.z = want.z;
  }
  transform()->SetPosition(state_.position);
}

}  // namespace engine
