#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/serial/TypeRegistry.h"
#include "engine/ui/EventHandlers.h"

namespace engine {
class Collider;
class GameObject;
class SkeletonAnimation;
}  // namespace engine

namespace zk {

class IPartStation;
class PartData;

// A fitted part, on the root of each part template. In the workshop it can be dragged to
// another slot of the body, or off the body to remove it; its 3D collider's enabled state is
// whether it can be dragged.
class Part : public engine::Component,
             public engine::IBeginDragHandler,
             public engine::IDragHandler,
             public engine::IEndDragHandler {
 public:
  ENGINE_TYPE_NAME(Part)
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;

  engine::SkeletonAnimation* animatedPart = nullptr;
  engine::GameObject* staticPart = nullptr;
  engine::Collider* partCollider = nullptr;
  PartData* partData = nullptr;
  engine::GameObject* canvasGO = nullptr;
  engine::GameObject* carousel = nullptr;
  IPartStation* station = nullptr;
  glm::vec3 startPosition{0.0f};
  bool canDrag = true;
  std::string animationName = "idle";

  void StartAnimating();
  void StopAnimating();
  // Its collider is present and enabled.
  bool IsInteractable() const;

  void OnBeginDrag(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnEndDrag(engine::PointerEventData& e) override;

  static constexpr float kReturnSeconds = 0.25f;

 private:
  bool dragging_ = false;
};

}  // namespace zk
