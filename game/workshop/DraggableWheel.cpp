/*
 * Turns the drop of a dragged wheel picture into a fitted wheel: a ray from the main camera
 * through the drop point looks for a WheelSlot, and a slot that is hit receives wheelData. The
 * base class keeps the drag state and the way back to the row.
 */
#include "game/workshop/DraggableWheel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics3d/Collider.h"
#include "engine/physics3d/Physics.h"
#include "engine/render/Camera.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/PointerEventData.h"
#include "game/audio/SoundManager.h"
#include "game/catalogue/WheelData.h"
#include "game/services/AnalyticsManager.h"
#include "game/vehicle/WheelSlot.h"
#include "game/workshop/MakeSceneSoundNames.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(DraggableWheel);

void DraggableWheel::Init() {
  Draggableitem::Init();
  // Unlike the base's set-up, this runs on every Init call. Under a parent scaled 0.5, the
  // pull-out grows the picture to 0.65.
  if (transform()->parent() != nullptr) wheelScale = transform()->parent()->localScale();
}

void DraggableWheel::OnPointerDown(engine::PointerEventData& /*e*/) {}

void DraggableWheel::OnBeginDrag(engine::PointerEventData& e) {
  if (!canDrag) return;
  Draggableitem::OnBeginDrag(e);
  // Must follow the base call, which can kill the tweens on this transform.
  engine::Tweens::Scale(transform(), 1.3f * wheelScale, 1.0f)
      .SetEase(engine::Ease::OutElastic)
      .SetUnscaled();
  SoundManager::PlaySound(MakeSceneSoundNames::select_wheels);
}

void DraggableWheel::OnEndDrag(engine::PointerEventData& e) {
  if (!canDrag || !IsDragging()) {
    Draggableitem::OnEndDrag(e);
    return;
  }
  bool fitted = false;
  if (const engine::Camera* camera = engine::Camera::main()) {
    const engine::RaycastHit hit =
        engine::Physics::Raycast(camera->ScreenPointToRay({e.position, 0.0f}));
    WheelSlot* slot = hit ? hit.collider->GetComponent<WheelSlot>() : nullptr;
    if (slot == nullptr && hit)
      slot = hit.collider->gameObject()->GetComponentInParent<WheelSlot>();
    if (slot != nullptr && wheelData != nullptr) {
      slot->AssignWheel(wheelData, true);
      if (AnalyticsManager* a = AnalyticsManager::Instance())
        a->TrackContentInteraction("make item selection", wheelData, "content selection");
      fitted = true;
    }
  }
  // Fitted, the picture jumps home; missed, it glides there. Reset also ends the drag, so the base
  // OnEndDrag is not called here.
  Reset(fitted);
}

}  // namespace zk
