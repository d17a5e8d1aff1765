#pragma once

#include "engine/core/Event.h"
#include "engine/serial/TypeRegistry.h"
#include "engine/ui/Selectable.h"

namespace engine {

// A tap target: `onClick` when a press is released over it, `onPointerDown` on the press,
// both only while interactable.
class Button : public Selectable, public IPointerClickHandler {
 public:
  ENGINE_TYPE_NAME(Button)
  Event<> onClick;
  Event<> onPointerDown;

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerClick(PointerEventData& e) override;
  // A click from code (keyboard, tests): the same as a tap.
  void Press();
};

}  // namespace engine
