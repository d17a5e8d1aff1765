#pragma once

#include "engine/core/Component.h"
#include "engine/serial/TypeRegistry.h"
#include "engine/ui/EventHandlers.h"

namespace engine {
class BoxCollider;
class GameObject;
}  // namespace engine

namespace zk {

class Part;
class PartData;

// A place on the body where one part can be fitted; its number (`slotId`) is its index in the
// vehicle's part slots. A drag that starts on the slot moves the fitted part, when it may be
// dragged.
class PartSlot : public engine::Component,
                 public engine::IBeginDragHandler,
                 public engine::IDragHandler,
                 public engine::IEndDragHandler {
 public:
  ENGINE_TYPE_NAME(PartSlot)
  void Visit(engine::FieldVisitor& v) override;

  engine::GameObject* placementIndicator = nullptr;
  int slotId = 0;
  engine::GameObject* partInstance = nullptr;
  PartData* partData = nullptr;
  zk::Part* part = nullptr;

  bool HasPart() const { return partInstance != nullptr; }

  // Replaces the fitted part. Fitted in the workshop it tells the part station and can be
  // dragged; fitted from data it cannot. A part without a usable template leaves the slot empty.
  void AssignPart(PartData* newPart, bool isInStation = true);
  void ClearPart() { DestroyExistingPart(); }
  void DestroyExistingPart();
  void PlayAnimations();
  void TogglePartInteractivity(bool shouldEnable);
  // A marker is shown only on an empty slot.
  void ToggleIndicator(bool enable);
  // The 3D box that drops hit.
  engine::BoxCollider* SlotCollider() const;

  void OnBeginDrag(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnEndDrag(engine::PointerEventData& e) override;

 private:
  bool forwarding_ = false;
};

}  // namespace zk
