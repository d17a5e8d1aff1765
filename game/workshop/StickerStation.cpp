/*
 * Runs the sticker step. Activate fills the row and, after the scene transition, slides it in and
 * starts a painter session in sticker mode; Deactivate ends that session, slides the row out and
 * later tells the scene controller to move on. Fill builds the cards and routes their clicks to
 * the inherited PurchaseItem, whose success comes back through RefreshCarouselItems. The sticker
 * work itself is left to the painter.
 */
#include "game/workshop/StickerStation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/serial/Template.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/catalogue/BrushData.h"
#include "game/catalogue/MakeData.h"
#include "game/services/AnalyticsManager.h"
#include "game/ui/Carousel.h"
#include "game/vehicle/MakeVehicle.h"
#include "game/workshop/CarouselItemStickerBrush.h"
#include "game/workshop/DraggableStickerBrush.h"
#include "game/workshop/MakeSceneAnimationController.h"
#include "game/workshop/MakeSceneController.h"
#include "game/workshop/Painter.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(StickerStation);

void StickerStation::Visit(engine::FieldVisitor& v) {
  Station::Visit(v);
  engine::Field(v, "painter", painter);
  engine::Field(v, "carouselContainer", carouselContainer);
  engine::Field(v, "confirmButton", confirmButton);
  engine::Field(v, "itemTemplate", itemTemplate);
  engine::Field(v, "makeVehicle", makeVehicle);
  engine::Field(v, "shownY", shownY);
  engine::Field(v, "hiddenY", hiddenY);
}

bool StickerStation::HasPlacedASticker() const {
  return painter != nullptr && painter->HasPlacedSticker();
}

void StickerStation::Activate(bool isForward) {
  Station::Activate(isForward);
  // The row waits out the transition: with the 0.75 s fallback it starts sliding at 0.75 s and
  // comes to rest at 1.0 s.
  const float t = makeSceneController != nullptr ? makeSceneController->transitionTime : 0.75f;
  if (partCarousel) partCarousel->gameObject()->SetActive(true);
  ScaleCarouselButtons(1.0f);
  Fill();
  engine::Ref<StickerStation> self(this);
  After(t, [self] {
    // No null test on self is needed here, because After calls this only while the station exists.
    if (self->carouselContainer != nullptr)
      engine::Tweens::LocalMoveY(self->carouselContainer, self->shownY, 0.25f).SetUnscaled();
    if (self->painter != nullptr) {
      self->painter->SetBrushMode(BrushMode::Sticker);
      self->painter->StartSession();
    }
    // Stickers are optional.
    if (self->makeSceneController != nullptr) self->makeSceneController->ShowContinueButton();
    if (self->partCarousel) self->partCarousel->ShowScroll(3, 3.0f, 0.0f);
  });
  if (AnalyticsManager* a = AnalyticsManager::Instance()) a->UpdateCurrentScene("make", "stickers");
}

void StickerStation::Fill(int index) {
  if (makeData == nullptr) return;
  std::vector<BuyableItem*> list(makeData->stickerBrushes.begin(), makeData->stickerBrushes.end());
  // The cards of the last fill are about to be cleared, so the pointer to one of them is dropped
  // first; the first card set up below takes its place.
  CurrCarouselItem = nullptr;
  FillCarousel(
      list, itemTemplate,
      [this](engine::GameObject* go, BuyableItem* item, bool owned, bool affordable) {
        auto* card = go->GetComponent<CarouselItemStickerBrush>();
        if (card == nullptr) return;
        // The downcast holds because the list was built from stickerBrushes alone.
        card->SetBrushData(painter, static_cast<BrushData*>(item), owned, affordable,
                           partCarousel.get());
        // The handler is added through the Station base that declares it; the call is still
        // virtual.
        if (card->draggableBrush != nullptr)
          card->draggableBrush->OnClicked.Add(static_cast<Station*>(this), &Station::PurchaseItem);
        if (CurrCarouselItem == nullptr) CurrCarouselItem = card;
      },
      index);
}

void StickerStation::RefreshCarouselItems() {
  // Keeps the player's place in the row after a purchase; without a carousel, -1 asks for no jump.
  Fill(partCarousel ? partCarousel->CurrentIndex() : -1);
}

void StickerStation::Deactivate(bool isForward) {
  if (partCarousel) partCarousel->UnbindButtons();
  if (carouselContainer != nullptr)
    engine::Tweens::LocalMoveY(carouselContainer, hiddenY, 0.25f).SetUnscaled();
  ScaleCarouselButtons(0.0f);
  if (makeSceneController != nullptr) makeSceneController->HideContinueButton();
  if (painter != nullptr) painter->EndSession(isForward);
  if (isForward && makeSceneController != nullptr &&
      makeSceneController->AnimationController != nullptr)
    makeSceneController->AnimationController->PlayTool(
        makeSceneController->AnimationController->blowerSkeleton);
  engine::Ref<StickerStation> self(this);
  // Going back waits 0.25 s, as long as the slide out takes; going forward waits 2 s, which gives
  // the blower animation time to play before the move.
  After(isForward ? 2.0f : 0.25f, [self, isForward] {
    if (self->makeSceneController != nullptr) self->makeSceneController->Move(isForward);
  });
}

void StickerStation::OnCarouselIndexChange(int index, engine::GameObject* itemGO) {
  Station::OnCarouselIndexChange(index, itemGO);
  if (itemGO == nullptr) return;
  // An item without this card component leaves the current card unchanged.
  if (auto* card = itemGO->GetComponent<CarouselItemStickerBrush>()) CurrCarouselItem = card;
}

}  // namespace zk
