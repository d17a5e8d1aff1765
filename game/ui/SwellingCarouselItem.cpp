/*
 * Animates a card between its remembered scale and an enlarged one. RememberScale has to run
 * first, since both animations aim at values based on initialScale. OnSelected must come before
 * OnMoveEnd, which swells the card only if the flag is set.
 */
#include "game/ui/SwellingCarouselItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"

namespace zk {

void SwellingCarouselItem::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "selectedScale", selectedScale);
}

void SwellingCarouselItem::RememberScale() {
  // Call this at rest: taken from a card swollen to 1.1, the next swell would reach 1.21.
  initialScale = transform()->localScale();
}

engine::GameObject* SwellingCarouselItem::GO() {
  return gameObject();
}

engine::Transform* SwellingCarouselItem::Transform() {
  return transform();
}

void SwellingCarouselItem::OnMoveStart(int, int) {
  // Stops a swell still in progress, so that two tweens never drive the scale together.
  selectedTween.Kill();
  selectedTween = engine::Tweens::Scale(transform(), initialScale, 0.25f)
                      .SetEase(engine::Ease::InCubic)
                      .SetUnscaled()
                      .SetTarget(gameObject());
}

void SwellingCarouselItem::OnMoveEnd(int) {
  if (!isSelected) return;
  selectedTween.Kill();
  selectedTween = engine::Tweens::Scale(transform(), initialScale * selectedScale, 1.0f)
                      .SetEase(engine::Ease::OutElastic)
                      .SetUnscaled()
                      .SetTarget(gameObject());
}

void SwellingCarouselItem::OnDestroy() {
  // The tween works on this object's transform and must not outlive it.
  selectedTween.Kill();
}

}  // namespace zk
