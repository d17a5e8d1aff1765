#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class Graphic;

// Base of buttons and toggles: interactable state (also off inside a non-interactable canvas
// group) and a colour tint of `targetGraphic` for normal, pressed and disabled.
// Scene fields: "interactable", "targetGraphic", "normalColor", "pressedColor",
// "disabledColor".
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerExitHandler {
 public:
  void Visit(FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;

  bool interactable() const { return interactable_; }
  void SetInteractable(bool value);
  bool IsInteractable() const;

  Graphic* targetGraphic = nullptr;
  Color normalColor = Color::white();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;

 protected:
  void ApplyTint();
  bool interactable_ = true;
  bool pressed_ = false;
};

}  // namespace engine
