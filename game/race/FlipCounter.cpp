/*
 * Shows a flip number at a world position and fades it out on the HUD. DisplayFlip sets the
 * number, places it and restarts the Fade routine, which counts alphaFade down once per frame.
 * Place projects the stored world position again each time, so the number keeps to its spot while
 * the camera moves.
 */
#include "game/race/FlipCounter.h"

#include <string>

#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game/audio/HandleSkeletonAudioEvents.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(FlipCounter);

void FlipCounter::Start() {
  if (flipGraphic == nullptr) flipGraphic = gameObject()->GetComponent<engine::SkeletonGraphic>();
  if (auto* sounds = gameObject()->GetComponent<GameSkeletonAudioEvents>())
    sounds->BindSkeletonAnimation(flipGraphic);
  if (flipText == nullptr) flipText = GetComponentInChildren<engine::Text>(true);
  // A positive alphaFade means DisplayFlip ran before Start, and its number must stay visible.
  if (alphaFade <= 0.0f) SetAlpha(0.0f);
}

void FlipCounter::SetAlpha(float alpha) {
  if (flipGraphic != nullptr) flipGraphic->SetAlpha(alpha);
  if (flipText != nullptr) flipText->color.a = alpha;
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
  if (flipText == nullptr) flipText = GetComponentInChildren<engine::Text>(true);
  if (flipText != nullptr) flipText->SetText(std::to_string(flipnumber) + "x");
  lastPos = worldPosition;
  lastFlipNumber = flipnumber;
  Place();
  if (flipGraphic != nullptr) {
    // The animations are named after the number, so the third flip plays "3" once on track 0 while
    // the text reads "3x".
    if (engine::AnimationState* state = flipGraphic->animationState())
      state->SetAnimation(0, std::to_string(flipnumber), false);
  }
  SetAlpha(1.0f);
  alphaFade = 1.5f;
  // One fade at a time: older fades left running would make each later number vanish faster.
  StopCoroutine(fade);
  // On an inactive object no fade is started, so the alpha stays at 1 until a later call starts
  // one.
  if (gameObject()->activeInHierarchy()) fade = StartCoroutine(Fade());
}

engine::Routine FlipCounter::Fade() {
  for (;;) {
    co_await engine::EndOfFrame{};
    Place();
    alphaFade -= 0.01f;
    if (alphaFade < 0.0f) {
      SetAlpha(0.0f);
      break;
    }
    // Values from 1.5 down to 1 are the hold time and are not passed on as alpha.
    if (alphaFade <= 1.0f) SetAlpha(alphaFade);
  }
}

}  // namespace zk
