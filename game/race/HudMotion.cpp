/*
 * Starts the HUD's scale tweens and finds where an element sits on the screen. PopIn and PopOut
 * both kill the transform's running tweens before starting their own, so the latest call wins and
 * two tweens never pull at one scale.
 */
#include "game/race/HudMotion.h"

#include <utility>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace zk::hud {

void PopIn(engine::Transform* t) {
  if (t == nullptr) return;
  engine::Tweens::Kill(t);
  t->SetLocalScale({kPopInFrom, kPopInFrom, 1.0f});
  engine::Tweens::Scale(t, 1.0f, kPopInSeconds)
      .SetEase(engine::Ease::OutElastic)
      .SetUnscaled(true)
      .SetTarget(t);
}

void PopOut(engine::Transform* t, bool unscaled, std::function<void()> done) {
  // With a null transform done is not called, so nothing that must happen should depend on it
  // here.
  if (t == nullptr) return;
  engine::Tweens::Kill(t);
  auto tween = engine::Tweens::Scale(t, 0.0f, kPopOutSeconds);
  tween.SetEase(engine::Ease::OutQuart).SetUnscaled(unscaled).SetTarget(t);
  if (done) tween.OnComplete(std::move(done));
}

glm::vec2 ScreenPoint(engine::Transform* t) {
  auto* rect = dynamic_cast<engine::RectTransform*>(t);
  if (rect == nullptr) return glm::vec2(0.0f);
  engine::Canvas* canvas = t->gameObject()->GetComponentInParent<engine::Canvas>();
  // Each search starts at the parent, to get past the nested canvas just found.
  while (canvas != nullptr && !canvas->isRootCanvas() && canvas->transform()->parent() != nullptr)
    canvas = canvas->transform()->parent()->gameObject()->GetComponentInParent<engine::Canvas>();
  if (canvas == nullptr) return glm::vec2(0.0f);
  const auto corners = rect->GetWorldCorners();
  // Opposite corners average to the centre: (10, 20) and (30, 60) give (20, 40).
  const glm::vec3 centre = (corners[0] + corners[2]) * 0.5f;
  // Pointer positions are the overlay canvas's own world units; a camera canvas goes through
  // its camera.
  if (const engine::Camera* cam = canvas->eventCamera()) {
    const glm::vec3 s = cam->WorldToScreenPoint(centre);
    return {s.x, s.y};
  }
  return {centre.x, centre.y};
}

}  // namespace zk::hud
