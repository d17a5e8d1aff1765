#pragma once

#include "engine/core/Component.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {

// Fades a UI subtree (alphas multiply down the tree) and can take it out of pointer events.
// Scene fields: "alpha", "interactable", "blocksRaycasts".
class CanvasGroup : public Component {
 public:
  ENGINE_TYPE_NAME(CanvasGroup)
  void Visit(FieldVisitor& v) override;
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
};

}  // namespace engine
