/*
 * Ties the group's settings to their scene field names, so scene data can set them.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/serial/FieldVisitor.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(CanvasGroup);

void CanvasGroup::Visit(FieldVisitor& v) {
  Field(v, "alpha", alpha);
  Field(v, "interactable", interactable);
  Field(v, "blocksRaycasts", blocksRaycasts);
}

}  // namespace engine
