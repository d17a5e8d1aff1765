/*
 * Raises one virtual camera's priority while the animator is in a matching state and puts it back
 * when the match changes or the component is disabled. Update acts only when the chosen index
 * changes, so the boost is added once and does not pile up each frame.
 */
#include "engine/camera/StateDrivenCamera.h"

#include "engine/anim/Animator.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/serial/FieldVisitor.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(StateDrivenCamera);

void StateDrivenCamera::Instruction::Visit(FieldVisitor& v) {
  Field(v, "state", state);
  Field(v, "camera", camera);
}

void StateDrivenCamera::Visit(FieldVisitor& v) {
  Field(v, "animatedTarget", animatedTarget);
  Field(v, "layerIndex", layerIndex);
  Field(v, "priorityBoost", priorityBoost);
  Field(v, "instructions", instructions);
}

void StateDrivenCamera::Restore() {
  for (Instruction& i : instructions) {
    // The camera may be gone by now; the flag is cleared either way.
    if (i.boosted && i.camera) i.camera->priority = i.basePriority;
    i.boosted = false;
  }
  active_ = -1;
}

void StateDrivenCamera::OnDisable() {
  Restore();
}

void StateDrivenCamera::Update() {
  int want = -1;
  if (animatedTarget != nullptr && !IsGone(animatedTarget)) {
    const std::string& state = animatedTarget->CurrentStateName(layerIndex);
    // The first matching instruction wins when a state is listed twice.
    for (std::size_t k = 0; k < instructions.size(); ++k)
      if (instructions[k].camera && instructions[k].state == state) {
        want = static_cast<int>(k);
        break;
      }
  }
  if (want == active_) return;
  // Must precede saving the base: if two instructions share a camera of priority 10, a boost of
  // 1000 would otherwise be saved as 1010.
  Restore();
  if (want < 0) return;
  Instruction& i = instructions[static_cast<std::size_t>(want)];
  i.basePriority = i.camera->priority;
  i.camera->priority += priorityBoost;
  i.boosted = true;
  active_ = want;
}

}  // namespace engine
