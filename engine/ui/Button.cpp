/*
 * Turns pointer events into button events; taps and code clicks both go through Press, so one
 * check of interactable and enabled covers them.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Button);

void Button::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (IsInteractable() && isActiveAndEnabled()) onPointerDown.Invoke();
}

void Button::OnPointerClick(PointerEventData&) {
  Press();
}

void Button::Press() {
  if (!IsInteractable() || !isActiveAndEnabled()) return;
  onClick.Invoke();
}

}  // namespace engine
