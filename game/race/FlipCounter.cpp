#include "game/race/FlipCounter.h"

#include <string>

#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/audio/HandleSkeletonAudioEvents.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(FlipCounter);

void FlipCounter::Start() {
  if (flipGraphic == nullptr) flipGraphic = gameObject()->GetComponent<engine::SkeletonGraphic>();
  if (auto* sounds = gameObject()->GetComponent<GameSkeletonAudioEvents>())
    sounds->BindSkeletonAnimation(flipGraphic);
}

void FlipCounter::Place() {
  engine::Camera* cam = engine::Camera::main();
  if (cam == nullptr) return;
  const glm::vec3 s = cam->WorldToScreenPoint({lastPos.x, lastPos.y, 0.0f});
  transform()->SetPosition({s.x - kScreenShiftLeft, s.y, 0.0f});
}

void FlipCounter::DisplayFlip(glm::vec3 worldPosition, int flipnumber) {
  // Called by the driving model before this object may have started.
  if (flipGraphic == nullptr) flipGraphic = gameObject()->GetComponent<engine::SkeletonGraphic>();
  lastPos = worldPosition;
  lastFlipNumber = flipnumber;
  Place();
  if (flipGraphic != nullptr) {
    if (engine::AnimationState* state = flipGraphic->animationState())
      state->SetAnimation(0, std::to_string(flipnumber), false);
    flipGraphic->SetAlpha(1.0f);
  }
  alphaFade = 1.5f;
  // One fade at a time: older fades left running would make each later number vanish faster.
  StopCoroutine(fade);
  if (gameObject()->activeInHierarchy()) fade = StartCoroutine(Fade());
}

engine::Routine FlipCounter::Fade() {
  for (;;) {
    co_await engine::EndOfFrame{};
    Place();
    alphaFade -= 0.01f;
    if (alphaFade < 0.0f) {
      if (flipGraphic != nullptr) flipGraphic->SetAlpha(0.0f);
      break;
    }
    if (alphaFade <= 1.0f && flipGraphic != nullptr) flipGraphic->SetAlpha(alphaFade);
  }
}

}  // namespace zk
