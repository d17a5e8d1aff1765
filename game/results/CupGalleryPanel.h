#pragma once

#include "engine/core/Component.h"
#include "engine/serial/TypeRegistry.h"
#include "game/ui/ICarouselable.h"

namespace engine {
class Button;
class GameObject;
class RectTransform;
class SkeletonGraphic;
class Template;
}  // namespace engine

namespace zk {

class Carousel;
class CupGalleryItem;
class GameConfigData;
class MakeData;
class PlayerData;
class UIEvents;
class VehicleData;

// The garage's cup gallery: every cup in a row, each showing how often this vehicle has won it,
// with the vehicle's team beside the panel. Opening it counts as having seen the vehicle's wins.
class CupGalleryPanel : public engine::Component, public ICarouselable {
 public:
  ENGINE_TYPE_NAME(CupGalleryPanel)
  void Visit(engine::FieldVisitor& v) override;

  UIEvents* uiEvents = nullptr;
  PlayerData* playerData = nullptr;
  MakeData* makeData = nullptr;
  GameConfigData* gameConfigData = nullptr;
  // The dim layer over the garage, shown with the panel; it also keeps taps off the garage.
  engine::GameObject* cover = nullptr;
  engine::RectTransform* panel = nullptr;
  engine::SkeletonGraphic* charLeft = nullptr;
  engine::SkeletonGraphic* charRight = nullptr;
  Carousel* cupCarousel = nullptr;
  engine::Button* closeBtn = nullptr;
  engine::Template* cupGalleryItemTemplate = nullptr;

  void Show(VehicleData* vehicle);
  void Hide();

  bool IsShowing() const { return isShowing; }
  VehicleData* ShownVehicleData() const { return shownVehicleData; }
  std::vector<CupGalleryItem*> Items() const;

  void OnMoveStart(int, int) override {}
  void OnMoveEnd(int) override {}
  void OnCarouselIndexChange(int, engine::GameObject*) override {}

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void ShowTeam(const VehicleData* vehicle);
  void MarkViewed(const VehicleData* vehicle);
  void Fill(const VehicleData* vehicle);

  bool isShowing = false;
  VehicleData* shownVehicleData = nullptr;
};

}  // namespace zk
