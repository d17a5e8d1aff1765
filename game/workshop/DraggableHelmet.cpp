/*
 * Lets a helmet picture be dragged from the row onto the characters. SetHelmet supplies the data,
 * and OnEndDrag tests the release position, passes a dropped helmet to the scene controller and
 * resets the picture.
 */
#include "game/workshop/DraggableHelmet.h"

#include <array>

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/audio/SoundManager.h"
#include "game/catalogue/HelmetData.h"
#include "game/services/AnalyticsManager.h"
#include "game/ui/Carousel.h"
#include "game/workshop/HelmetSceneController.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(DraggableHelmet);

void DraggableHelmet::SetHelmet(zk::HelmetData* helmet, bool mayDrag, bool affordable,
                                HelmetSceneController* scene) {
  HelmetData = helmet;
  // A controller that is already set wins over the one passed in.
  if (sceneController == nullptr) sceneController = scene;
  SetItem(helmet, mayDrag, affordable, helmet != nullptr ? helmet->SelectionImage() : nullptr);
}

bool DraggableHelmet::IsDropPosition(glm::vec3 onCanvas) {
  // Both bounds are exclusive: a release at (-120, -40) is a drop, while (150, -40) and (0, 0) are
  // misses.
  return onCanvas.y < 0.0f && onCanvas.x > -kDropHalfWidth && onCanvas.x < kDropHalfWidth;
}

void DraggableHelmet::OnBeginDrag(engine::PointerEventData& e) {
  Draggableitem::OnBeginDrag(e);
  if (canDrag) SoundManager::PlaySound("select_parts");
}

void DraggableHelmet::OnEndDrag(engine::PointerEventData& e) {
  // Without a drag in progress there is no drop to judge, so the base class finishes the event.
  if (!canDrag || !IsDragging()) {
    Draggableitem::OnEndDrag(e);
    return;
  }
  // Must be read before Reset, which moves the picture back.
  const bool dropped = IsDropPosition(PositionOnCanvas());
  if (dropped) {
    static constexpr std::array<const char*, 3> kDrops = {
        "drop_accessories_light", "drop_accessories_medium", "drop_accessories_heavy"};
    SoundManager::PlaySound(kDrops[static_cast<std::size_t>(engine::Random::Range(0, 3))]);
    if (sceneController != nullptr) sceneController->SetHelmet(HelmetData);
    if (AnalyticsManager* analytics = AnalyticsManager::Instance())
      analytics->TrackContentInteraction("make item selection", HelmetData, "content selection");
  }
  // A drop snaps the picture back into the row at once (it now shows on the heads); a miss
  // glides back.
  Reset(dropped);
}

}  // namespace zk
