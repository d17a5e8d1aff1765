/*
 * Fits a dragged part to the vehicle by casting a ray from the release point into the 3D scene.
 * The first hit that carries a PartSlot receives the part, and Reset is told whether one was
 * found.
 */
#include "game/workshop/DraggablePart.h"

#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics3d/Collider.h"
#include "engine/physics3d/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/PointerEventData.h"
#include "game/audio/SoundManager.h"
#include "game/catalogue/PartData.h"
#include "game/services/AnalyticsManager.h"
#include "game/vehicle/PartSlot.h"
#include "game/workshop/MakeSceneSoundNames.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(DraggablePart);

void DraggablePart::OnBeginDrag(engine::PointerEventData& e) {
  Draggableitem::OnBeginDrag(e);
  SoundManager::PlaySound(MakeSceneSoundNames::select_parts);
}

void DraggablePart::OnEndDrag(engine::PointerEventData& e) {
  if (!canDrag || !IsDragging()) {
    Draggableitem::OnEndDrag(e);
    return;
  }
  bool fitted = false;
  // With no main camera the release counts as a miss.
  if (const engine::Camera* camera = engine::Camera::main()) {
    for (const engine::RaycastHit& hit :
         engine::Physics::RaycastAll(camera->ScreenPointToRay({e.position, 0.0f}))) {
      if (hit.collider == nullptr) continue;
      auto* slot = hit.collider->GetComponent<PartSlot>();
      // Hits without a slot are passed over, so a collider in front of a slot does not block the
      // drop.
      if (slot == nullptr) continue;
      static constexpr std::array<const char*, 3> kDrops = {
          MakeSceneSoundNames::drop_accessories_heavy, MakeSceneSoundNames::drop_accessories_light,
          MakeSceneSoundNames::drop_accessories_medium};
      SoundManager::PlaySound(kDrops[static_cast<std::size_t>(engine::Random::Range(0, 3))]);
      slot->AssignPart(partData, true);
      if (AnalyticsManager* a = AnalyticsManager::Instance())
        a->TrackContentInteraction("make item selection", partData, "content selection");
      fitted = true;
      // One drop fills one slot, even when the ray passes through several.
      break;
    }
  }
  Reset(fitted);
}

}  // namespace zk
