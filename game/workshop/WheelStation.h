#pragma once

#include "engine/serial/TypeRegistry.h"
#include "game/vehicle/IWheelStation.h"
#include "game/workshop/Station.h"

namespace engine {
class Transform;
}

namespace zk {

class MakeVehicle;
class WheelCarouselItem;

// The second station: wheels are dragged from the carousel onto the two axles; continue shows
// once both axles have had a wheel dropped on them.
class WheelStation : public Station, public IWheelStation {
 public:
  ENGINE_TYPE_NAME(WheelStation)
  void Visit(engine::FieldVisitor& v) override;

  WheelCarouselItem* CurrCarouselItem = nullptr;
  engine::Transform* carouselTemp = nullptr;
  engine::Template* itemTemplate = nullptr;
  MakeVehicle* makeVehicle = nullptr;
  bool frontWheelAssigned = false;
  bool rearWheelAssigned = false;
  // The carousel container's local y while shown and while away.
  float shownY = 275.0f;
  float hiddenY = 725.0f;

  void Activate(bool isForward) override;
  void Deactivate(bool isForward) override;
  void RefreshCarouselItems() override;
  void SetWheel(WheelData* newData, bool isFrontWheel) override;

  void OnMoveStart(int targetIndex, int currentIndex) override;
  void OnMoveEnd(int currentIndex) override;
  void OnCarouselIndexChange(int index, engine::GameObject* itemGO) override;

 private:
  void Fill(int index = -1);
  void SlotsOn(bool on);
};

}  // namespace zk
