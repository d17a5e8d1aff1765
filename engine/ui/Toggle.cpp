/*
 * Keeps the stored on/off value and the enabled state of the tick graphic in step, with clicks
 * going through the same notifying setter that scripts use.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/GameObject.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/Graphic.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Toggle);

void Toggle::Visit(FieldVisitor& v) {
  Selectable::Visit(v);
  Field(v, "isOn", isOn_);
  Field(v, "graphic", graphic);
}

void Toggle::Start() {
  ShowGraphic();
}

void Toggle::ShowGraphic() {
  if (graphic && !IsGone(graphic)) graphic->SetEnabled(isOn_);
}

void Toggle::SetIsOn(bool value) {
  if (value == isOn_) return;
  isOn_ = value;
  // The graphic changes before the event is raised, so listeners find both already updated.
  ShowGraphic();
  onValueChanged.Invoke(value);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
  isOn_ = value;
  ShowGraphic();
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (!IsInteractable() || !isActiveAndEnabled()) return;
  SetIsOn(!isOn_);
}

}  // namespace engine
