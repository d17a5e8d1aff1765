#pragma once

#include "engine/serial/TypeRegistry.h"
#include "game/vehicle/IPartStation.h"
#include "game/workshop/Station.h"

namespace engine {
class Transform;
}

namespace zk {

class MakeVehicle;
class PartCarouselItem;

// The last station: parts are dragged onto the body's part slots, moved between them or pulled
// off again. Parts are optional, so continue shows at once.
class PartStation : public Station, public IPartStation {
 public:
  ENGINE_TYPE_NAME(PartStation)
  void Visit(engine::FieldVisitor& v) override;

  PartCarouselItem* CurrCarouselItem = nullptr;
  engine::Transform* carouselContainer = nullptr;
  engine::Template* itemTemplate = nullptr;
  MakeVehicle* makeVehicle = nullptr;
  float shownY = 275.0f;
  float hiddenY = 725.0f;

  void Activate(bool isForward) override;
  void Deactivate(bool isForward) override;
  void RefreshCarouselItems() override;
  void SetPart(PartData* newData, int slotId) override;
  void ClearPart(int slotId) override;

  void OnCarouselIndexChange(int index, engine::GameObject* itemGO) override;

 private:
  void Fill(int index = -1);
  void SlotsOn(bool on);
};

}  // namespace zk
