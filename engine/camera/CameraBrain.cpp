/*
 * Chooses one live virtual camera per update and writes its view to the object and its Camera. All
 * enabled cameras are refreshed before the choice takes effect, so cuts and blends use states from
 * the same update. output_ keeps the last view applied, and a blend starts from it.
 */
#include "engine/camera/CameraBrain.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/serial/FieldVisitor.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(CameraBrain);

void CameraBrain::Visit(FieldVisitor& v) {
  Field(v, "defaultBlendTime", defaultBlendTime);
  Field(v, "ignoreTimeScale", ignoreTimeScale);
}

void CameraBrain::LateUpdate() {
  ManualUpdate(ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void CameraBrain::ManualUpdate(float dt) {
  VirtualCamera* best = nullptr;
  for (VirtualCamera* vc : VirtualCamera::All()) {
    if (!vc->isActiveAndEnabled()) continue;
    vc->UpdateState(dt);
    if (best == nullptr || vc->priority > best->priority ||
        (vc->priority == best->priority && vc->activationOrder() > best->activationOrder()))
      best = vc;
  }
  VirtualCamera* previous = live_.get();
  if (best != previous) {
    live_ = best;
    // With no previous camera, as after an update in which none was enabled, the new view is cut
    // to.
    if (best != nullptr && hasOutput_ && previous != nullptr && defaultBlendTime > 0.0f) {
      // Starting from the shown view, not the previous camera's state, keeps a switch in mid-blend
      // from jumping.
      blendFrom_ = output_;
      blendTime_ = defaultBlendTime;
      blendElapsed_ = 0.0f;
      blending_ = true;
    } else {
      blending_ = false;
    }
    if (best != nullptr) OnCameraActivated.Invoke(best, previous);
  }
  // With no enabled camera the object keeps its last placement.
  if (best == nullptr) return;
  if (blending_) {
    blendElapsed_ += dt;
    const float t = Mathf::SmoothStep(0.0f, 1.0f, blendElapsed_ / blendTime_);
    // The start is frozen but the end is read anew each update, so the blend lands on a moving
    // camera.
    output_ = CameraState::Lerp(blendFrom_, best->State(), t);
    if (blendElapsed_ >= blendTime_) blending_ = false;
  } else {
    output_ = best->State();
  }
  hasOutput_ = true;
  Apply();
}

void CameraBrain::Apply() {
  transform()->SetPosition(output_.position);
  if (auto* cam = GetComponent<Camera>()) cam->orthographicSize = output_.orthographicSize;
}

}  // namespace engine
