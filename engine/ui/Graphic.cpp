/*
 * Shared base of the drawn UI elements: loads their common fields, gives the object a rectangle
 * transform on waking, and hit-tests screen points against that rectangle.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Graphic::Visit(FieldVisitor& v) {
  Field(v, "color", color);
  Field(v, "raycastTarget", raycastTarget);
  Field(v, "material", material);
}

void Graphic::Awake() {
  RectTransform::Ensure(gameObject());
}

// Null while the object still has a plain transform, which Awake replaces.
RectTransform* Graphic::rectTransform() const {
  return dynamic_cast<RectTransform*>(gameObject()->transform());
}

Canvas* Graphic::canvas() const {
  return gameObject()->GetComponentInParent<Canvas>();
}

bool Graphic::Raycast(glm::vec2 screen, const Camera* eventCamera) const {
  const RectTransform* rt = rectTransform();
  return rt && RectTransform::RectangleContainsScreenPoint(*rt, screen, eventCamera);
}

}  // namespace engine
