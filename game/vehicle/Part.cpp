/*
 * Animates a fitted part and carries out its drag in the workshop. PartSlot passes the drag events
 * on: OnBeginDrag arms the drag, OnDrag follows the pointer, and OnEndDrag casts a ray to find the
 * slot under it. The outcome is a return to the old place, a move to another slot or removal, and
 * the last two go through PartSlot so that the station hears of them.
 */
#include "game/vehicle/Part.h"

#include <optional>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics3d/Collider.h"
#include "engine/physics3d/Physics.h"
#include "engine/render/Camera.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "game/vehicle/IPartStation.h"
#include "game/vehicle/PartSlot.h"
#include "game/vehicle/SceneStations.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(Part);

// The remaining public fields are filled at run time: partData by PartSlot::AssignPart, the others
// by Awake and the drag.
void Part::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "animatedPart", animatedPart);
  engine::Field(v, "staticPart", staticPart);
  engine::Field(v, "partCollider", partCollider);
  engine::Field(v, "animationName", animationName);
}

void Part::Awake() {
  if (partCollider == nullptr) partCollider = GetComponent<engine::Collider>();
  if (auto* canvas = engine::FindObjectOfType<engine::Canvas>()) canvasGO = canvas->gameObject();
  carousel = engine::GameObject::Find("PartCarousel");
  // The slot decides whether the part may be dragged.
  if (partCollider != nullptr) partCollider->SetEnabled(false);
}

void Part::StartAnimating() {
  if (animatedPart == nullptr || !animatedPart->valid()) return;
  if (engine::AnimationState* state = animatedPart->animationState())
    state->SetAnimation(0, animationName, true);
}

void Part::StopAnimating() {
  if (animatedPart == nullptr || !animatedPart->valid()) return;
  if (engine::AnimationState* state = animatedPart->animationState())
    state->SetEmptyAnimation(0, 0.5f);
}

bool Part::IsInteractable() const {
  return partCollider != nullptr && partCollider->enabled();
}

// Without a part station dragging_ stays false, so the rest of the drag is ignored.
void Part::OnBeginDrag(engine::PointerEventData& /*e*/) {
  dragging_ = false;
  station = FindSceneStation<IPartStation>("PartStation");
  if (station == nullptr) return;
  // A return move still running is finished first; otherwise startPosition would record a point
  // halfway back.
  engine::Tweens::Kill(transform(), true);
  startPosition = transform()->localPosition();
  canDrag = true;
  dragging_ = true;
}

void Part::OnDrag(engine::PointerEventData& e) {
  if (!dragging_ || !canDrag) return;
  const engine::Camera* camera = engine::Camera::main();
  std::optional<glm::vec3> world;
  if (canvasGO != nullptr && !engine::IsGone(canvasGO)) {
    if (auto* rt = dynamic_cast<engine::RectTransform*>(canvasGO->transform()))
      world = engine::RectTransform::ScreenPointToWorldPointInRectangle(*rt, e.position, camera);
  }
  // The camera is the fallback when the canvas is gone, has no RectTransform or gives no point.
  if (!world && camera != nullptr) world = camera->ScreenToWorldPoint({e.position, 0.0f});
  if (!world) return;
  // Only x and y follow the pointer; the part keeps its depth.
  const float z = transform()->position().z;
  transform()->SetPosition({world->x, world->y, z});
}

void Part::OnEndDrag(engine::PointerEventData& e) {
  if (!dragging_) return;
  dragging_ = false;
  PartSlot* own = GetComponentInParent<PartSlot>();
  PartSlot* target = nullptr;
  if (const engine::Camera* camera = engine::Camera::main()) {
    const engine::Ray ray = camera->ScreenPointToRay({e.position, 0.0f});
    // Hits without a PartSlot, such as the part's own collider, are passed over; the first hit
    // with one wins.
    for (const engine::RaycastHit& hit : engine::Physics::RaycastAll(ray)) {
      if (hit.collider == nullptr) continue;
      if (auto* slot = hit.collider->GetComponent<PartSlot>()) {
        target = slot;
        break;
      }
    }
  }
  if (own == nullptr) return;
  if (target == own) {
    engine::Tweens::LocalMove(transform(), startPosition, kReturnSeconds);
    canDrag = false;
    return;
  }
  // Moved to another slot, or dropped off the body: this slot is left empty either way.
  if (target != nullptr) target->AssignPart(partData, true);
  // The target is filled first, because this call destroys the object that holds partData. A part
  // already in the target is replaced, not swapped back.
  own->DestroyExistingPart();
  // Must follow the removal, since a slot that still has a part does not show its marker.
  own->ToggleIndicator(true);
  canDrag = false;
}

}  // namespace zk
