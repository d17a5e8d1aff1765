/*
 * Drags a sticker from the row to the painted body. The start of the drag gives the painter this
 * brush and scales the picture to match; the release asks the painter to place it, then restores
 * the picture.
 */
#include "game/workshop/DraggableStickerBrush.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/serial/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "game/audio/SoundManager.h"
#include "game/catalogue/BrushData.h"
#include "game/services/AnalyticsManager.h"
#include "game/workshop/MakeSceneSoundNames.h"
#include "game/workshop/Painter.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(DraggableStickerBrush);

void DraggableStickerBrush::OnBeginDrag(engine::PointerEventData& e) {
  Draggableitem::OnBeginDrag(e);
  if (!canDrag) return;
  if (painter != nullptr) painter->SetBrush(brushData);
  // Without brush data the picture is dragged at scale 1.
  const float s = brushData != nullptr ? brushData->scale : 1.0f;
  transform()->SetLocalScale({s, s, 1.0f});
  SoundManager::PlaySound(MakeSceneSoundNames::select_stickers);
}

void DraggableStickerBrush::OnEndDrag(engine::PointerEventData& e) {
  if (!canDrag || !IsDragging()) {
    Draggableitem::OnEndDrag(e);
    return;
  }
  // A missing painter counts as a miss.
  const bool placed = painter != nullptr && painter->FakePaint(e.position);
  if (placed) {
    if (AnalyticsManager* a = AnalyticsManager::Instance())
      a->TrackContentInteraction("make item selection", brushData, "content selection");
  }
  // Undoes the brush scale set in OnBeginDrag before the picture returns to the row.
  transform()->SetLocalScale(initialScale);
  Reset(placed, true);
  // Plays for a miss as well.
  SoundManager::PlaySound(MakeSceneSoundNames::drop_stickers);
}

}  // namespace zk
