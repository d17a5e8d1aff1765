/*
 * Turns pointer presses, releases and exits into a pressed flag and shows it as a tint on the
 * target graphic. Every change of state made here ends in ApplyTint, where disabled wins over
 * pressed and pressed over normal.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Selectable::Visit(FieldVisitor& v) {
  Field(v, "interactable", interactable_);
  Field(v, "targetGraphic", targetGraphic);
  Field(v, "normalColor", normalColor);
  Field(v, "pressedColor", pressedColor);
  Field(v, "disabledColor", disabledColor);
}

void Selectable::Awake() {
  // A graphic named in the scene file wins over the one on this object.
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
  pressed_ = false;
  ApplyTint();
}

void Selectable::SetInteractable(bool value) {
  interactable_ = value;
  // Otherwise the press would show again once the control is made interactable.
  if (!value) pressed_ = false;
  ApplyTint();
}

bool Selectable::IsInteractable() const {
  if (!interactable_) return false;
  // Starts at this object itself; a single enabled group that is not interactable, at any level,
  // is enough, and disabled groups are ignored.
  for (Transform* t = transform(); t; t = t->parent())
    if (auto* g = t->gameObject()->GetComponent<CanvasGroup>();
        g && g->enabled() && !g->interactable)
      return false;
  return true;
}

void Selectable::ApplyTint() {
  if (!targetGraphic || IsGone(targetGraphic)) return;
  targetGraphic->tint = !IsInteractable() ? disabledColor : pressed_ ? pressedColor : normalColor;
}

void Selectable::OnPointerDown(PointerEventData&) {
  if (!IsInteractable()) return;
  pressed_ = true;
  ApplyTint();
}

void Selectable::OnPointerUp(PointerEventData&) {
  pressed_ = false;
  ApplyTint();
}

void Selectable::OnPointerExit(PointerEventData&) {
  if (!pressed_) return;
  pressed_ = false;
  ApplyTint();
}

}  // namespace engine
