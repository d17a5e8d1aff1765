#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace zk {

class CupGalleryPanel;
class PlayerData;
class VehicleData;

// The garage's cup gallery button: drops in over a vehicle that has won a cup, with a red dot
// while a win has not been looked at yet, and opens the gallery for that vehicle.
class CupGalleryButton : public engine::Component {
 public:
  ENGINE_TYPE_NAME(CupGalleryButton)
  void Visit(engine::FieldVisitor& v) override;

  static constexpr float kDropHeight = 200.0f;
  static constexpr float kDropSeconds = 0.75f;
  static constexpr float kLiftSeconds = 0.25f;

  PlayerData* playerData = nullptr;
  engine::Button* cupGalleryBtn = nullptr;
  CupGalleryPanel* cupGalleryPanel = nullptr;
  engine::GameObject* redDot = nullptr;

  void Show(VehicleData* vehicle);
  void Hide();
  void OnClick();

  bool IsShowing() const { return isShowing; }
  VehicleData* CurrVehicleData() const { return currVehicleData; }
  // Wins of a vehicle over all cups.
  int TotalWins(const VehicleData* vehicle) const;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Listen(bool on);
  void SetHidden();
  VehicleData* currVehicleData = nullptr;
  bool isShowing = false;
  glm::vec3 restPosition{0.0f};
};

}  // namespace zk
