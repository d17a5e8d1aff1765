#pragma once

#include <memory>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {
class BoxCollider2D;
class Collider2D;
class GameObject;
class Material;
class Rigidbody2D;
class SkeletonAnimation;
class Sprite;
class SpriteRenderer;
class Texture2D;
class Transform;
}  // namespace engine

namespace zk {

class BaseVehicleController;
class PartSlot;
class TeamRaceData;
class Wheel;
class WheelData;
class WheelSlot;
class VehicleData;
struct PartSlotData;

// The assembled vehicle, on the root of every body template: its drawn layers with the factory
// finish or the player's paint job, its part slots and two axles, the seated team and its 2D
// body. The template sets the first group of fields; the rest are set while it runs. A new
// vehicle has no physics until SetPhysics(true).
class Vehicle : public engine::Component {
 public:
  ENGINE_TYPE_NAME(Vehicle)
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;

  // From the template.
  glm::vec2 makeOffset{0.0f};
  glm::vec2 basePivot{0.0f};
  WheelSlot* frontWheelSlot = nullptr;
  WheelSlot* rearWheelSlot = nullptr;
  engine::Transform* seat = nullptr;
  engine::GameObject* body = nullptr;
  std::vector<PartSlot*> partSlots;
  engine::SpriteRenderer* paintFront = nullptr;
  engine::SpriteRenderer* paintBack = nullptr;
  int paintFrontIndex = 0;
  int paintBackIndex = 0;
  std::vector<engine::SpriteRenderer*> spriteRenderers;
  std::vector<engine::Sprite*> paintedTextures;
  std::vector<engine::Sprite*> whiteTextures;
  engine::Material* normalMat = nullptr;
  engine::Material* paintedMat = nullptr;
  std::vector<engine::Collider2D*> paintColliders;
  bool isUIOffsetRequiredByPaintedLayers = false;
  bool isUIOffsetRequiredByUnPaintedLayers = false;
  glm::vec3 uiPosOffset{0.0f};
  glm::vec3 uiScaleOffset{1.0f};
  glm::vec3 paintedPosOffset{0.0f};
  glm::vec3 paintedScaleOffset{1.0f};
  bool TreatIsPaintedBackwardsInUI = false;

  // At run time.
  std::shared_ptr<engine::Texture2D> userPaintedTexture;
  engine::Rigidbody2D* rb = nullptr;
  engine::BoxCollider2D* vehicleTrigger = nullptr;
  bool isUserSkin = false;
  BaseVehicleController* controller = nullptr;
  std::vector<Wheel*> wheels;  // every fitted wheel, far-side copies included
  engine::SkeletonAnimation* teamAnim = nullptr;
  glm::vec2 rearOppositeWheelOffset{0.0f};
  glm::vec2 frontOppositeWheelOffset{0.0f};

  // The body's template under `parent`, set up from the data. Nothing when the data has no
  // body or the body's template is missing or has no Vehicle.
  static Vehicle* Build(const zk::VehicleData* vehicleData, engine::Transform* parent);
  void SetupVehicle(const zk::VehicleData* vehicleData);
  void AssignWheels(WheelData* front, WheelData* rear);
  // A part for a slot number the body lacks is left out.
  void AssignParts(const std::vector<PartSlotData>& parts);
  void ClearWheels();
  void ClearParts();
  void PlayPartAnimations();

  // The paint job on blank layers.
  void SwitchToWhiteSkin();
  // The factory finish.
  void SwitchToPaintedSkin();
  void SwapSkin();
  std::pair<engine::SpriteRenderer*, engine::SpriteRenderer*> GetPaintLayers() const {
    return {paintFront, paintBack};
  }
  std::pair<int, int> GetPaintLayerIndexes() const { return {paintFrontIndex, paintBackIndex}; }
  // Every drawn layer gets `material` and goes transparent, keeping its colour.
  void SwitchBodyMaterial(engine::Material* material);
  void EnablePaintingPhysics();
  void DisablePaintingPhysics();

  void SetPhysics(bool isEnabled);
  // Seats the team's characters wearing the vehicle's helmet.
  void SetTeam(const TeamRaceData* teamRaceData, const zk::VehicleData* vehicleData);
  // Moves every renderer of the vehicle `count` × 100 up the drawing order.
  void SetLayer(int count);
  void SetController(BaseVehicleController* c) { controller = c; }
  void ToggleWheelAnim(bool isEnabled);
  // Wheel animation speed; the far-side copies follow their wheels' suspension travel.
  void SetWheelSpeed(float speed);

  void SetWheelIndicators(bool enable);
  void SetPartIndicators(bool isEnabled);
  void SetWheelColliders(bool enable);
  void SetPartColliders(bool isEnabled);
  void SetPartsInteractivity(bool shouldEnable);
  // World (x, y) of the first part slot without a part; (0, 0) when all are filled.
  glm::vec2 GetEmptyPartSlotPosition() const;
  bool HasPartAssigned() const;
  void FakeBounceAll();

  static constexpr float kBounceDepth = 0.25f;
  static constexpr float kBounceSeconds = 0.25f;

 private:
  void FollowWheel(WheelSlot* slot, glm::vec2 offset);
};

}  // namespace zk
