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

void DraggableHelmet::Visit(engine::FieldVisitor& v) {
  Draggableitem::Visit(v);
  engine::Field(v, "DraggableImage", DraggableImage);
  engine::Field(v, "draggableColour", draggableColour);
  engine::Field(v, "draggableDesaturatedColour", draggableDesaturatedColour);
}

void DraggableHelmet::SetHelmet(zk::HelmetData* helmet, bool mayDrag, bool affordable,
                                HelmetSceneController* scene) {
  Init();
  HelmetData = helmet;
  canDrag = mayDrag;
  canAfford = affordable;
  if (sceneController == nullptr) sceneController = scene;
  if (DraggableImage == nullptr) DraggableImage = GetComponent<engine::Image>();
  if (DraggableImage != nullptr && helmet != nullptr) {
    DraggableImage->SetSprite(helmet->SelectionImage());
    DraggableImage->color = mayDrag || affordable ? draggableColour : draggableDesaturatedColour;
  }
}

bool DraggableHelmet::IsDropPosition(glm::vec3 onCanvas) {
  return onCanvas.y < 0.0f && onCanvas.x > -kDropHalfWidth && onCanvas.x < kDropHalfWidth;
}

void DraggableHelmet::OnBeginDrag(engine::PointerEventData& e) {
  Draggableitem::OnBeginDrag(e);
  if (canDrag) SoundManager::PlaySound("select_parts");
}

void DraggableHelmet::OnEndDrag(engine::PointerEventData& e) {
  if (!canDrag || !IsDragging()) {
    Draggableitem::OnEndDrag(e);
    return;
  }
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

void DraggableHelmet::OnPointerClick(engine::PointerEventData& /*e*/) {
  if (canDrag || HelmetData == nullptr) return;
  if (carouselRef && carouselRef->ScrolledSinceMouseDown()) return;
  if (!canAfford) {
    SoundManager::PlaySound("cant_buy");
    engine::Tweens::Kill(transform(), true);
    if (rectTransform != nullptr) {
      engine::Tweens::ShakeAnchorPos(rectTransform, 1.0f, {100.0f, 0.0f}, 10, 0.0f, false, false)
          .SetUnscaled();
    } else {
      engine::Tweens::ShakePosition(transform(), 1.0f, {100.0f, 0.0f, 0.0f}, 10, 0.0f, false, false)
          .SetUnscaled();
    }
    return;
  }
  OnClicked.Invoke(HelmetData, HelmetData->SelectionImage());
}

}  // namespace zk
