#pragma once

#include "engine/serial/TypeRegistry.h"
#include "game/workshop/Station.h"

namespace engine {
class Button;
class Transform;
}  // namespace engine

namespace zk {

class CarouselItemStickerBrush;
class MakeVehicle;
class Painter;

// Stickers are dragged from the row onto the painted body and moved about; leaving forward
// sticks them into the paint job, leaving back peels off the ones placed since arriving.
class StickerStation : public Station {
 public:
  ENGINE_TYPE_NAME(StickerStation)
  void Visit(engine::FieldVisitor& v) override;

  CarouselItemStickerBrush* CurrCarouselItem = nullptr;
  Painter* painter = nullptr;
  engine::Transform* carouselContainer = nullptr;
  engine::Button* confirmButton = nullptr;
  engine::Template* itemTemplate = nullptr;
  MakeVehicle* makeVehicle = nullptr;
  float shownY = 275.0f;
  float hiddenY = 725.0f;

  bool HasPlacedASticker() const;
  bool SkippedWithoutPaintJob() const override { return true; }

  void Activate(bool isForward) override;
  void Deactivate(bool isForward) override;
  void RefreshCarouselItems() override;
  void OnCarouselIndexChange(int index, engine::GameObject* itemGO) override;

 private:
  void Fill(int index = -1);
};

}  // namespace zk
