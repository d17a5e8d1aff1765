#pragma once

#include "engine/core/Event.h"
#include "engine/serial/TypeRegistry.h"
#include "engine/ui/Selectable.h"

namespace engine {

// An on/off switch flipped by taps; `graphic` (the tick) shows while on. Scene fields: "isOn",
// "graphic", and those of Selectable.
class Toggle : public Selectable, public IPointerClickHandler {
 public:
  ENGINE_TYPE_NAME(Toggle)
  void Visit(FieldVisitor& v) override;
  void Start() override;

  Event<bool> onValueChanged;
  Graphic* graphic = nullptr;

  bool isOn() const { return isOn_; }
  // Raises onValueChanged when the value changes.
  void SetIsOn(bool value);
  void SetIsOnWithoutNotify(bool value);

  void OnPointerClick(PointerEventData& e) override;

 private:
  void ShowGraphic();
  bool isOn_ = true;
};

}  // namespace engine
