#pragma once

#include "engine/serial/TypeRegistry.h"
#include "game/workshop/Station.h"

namespace engine {
class Transform;
}

namespace zk {

class CarouselItemPaintBrush;
class MakeVehicle;
class Painter;
class SwapSkinBtn;

// The paint station: the player picks a paint pot and paints the body with a finger, or keeps
// the factory finish with the swap button. The paint job stays with the vehicle when the
// workshop finishes.
class PaintStation : public Station {
 public:
  ENGINE_TYPE_NAME(PaintStation)
  void Visit(engine::FieldVisitor& v) override;

  CarouselItemPaintBrush* CurrCarouselItem = nullptr;
  bool HasSelectedAPaint = false;
  Painter* painter = nullptr;
  engine::Transform* carouselContainer = nullptr;
  engine::Template* itemTemplate = nullptr;
  MakeVehicle* makeVehicle = nullptr;
  SwapSkinBtn* swapSkinBtn = nullptr;
  float shownY = 275.0f;
  float hiddenY = 725.0f;

  bool HasPainted() const;

  void Activate(bool isForward) override;
  void Deactivate(bool isForward) override;
  void Finalise() override;
  void OnMoveStart(int targetIndex, int currentIndex) override;
  void OnMoveEnd(int currentIndex) override;
  void OnCarouselIndexChange(int index, engine::GameObject* itemGO) override;

 protected:
  void Update() override;

 private:
  void Fill();
  void PreparePainting();
  void OnItemSelected(engine::GameObject* item);
  bool active = false;
};

}  // namespace zk
