#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {
class SpriteRenderer;
class Transform;
class VirtualCamera;
}  // namespace engine

namespace zk {

class RaceController;
class VehicleControllerV2;

// Keeps the player's car and what matters around it in view: on the ground the driving cameras
// look ahead at the car's own size; high in the air they widen and drop their aim so that the
// ground under the car stays on screen; while the battle camera follows a thrown skin it frames
// the player's car with it, so the child never loses the car.
class RaceCameraFraming : public engine::Component {
 public:
  ENGINE_TYPE_NAME(RaceCameraFraming)
  void Visit(engine::FieldVisitor& v) override;
  void Update() override;

  RaceController* raceController = nullptr;
  std::vector<engine::VirtualCamera*> drivingCameras;
  engine::VirtualCamera* battleCamera = nullptr;
  engine::Transform* drivingFocus = nullptr;
  engine::Transform* battleFocus = nullptr;
  float drivingSize = 8.0f;   // half the view's height on the ground
  float maxSize = 24.0f;      // the widest the air view goes
  float groundMargin = 3.0f;  // kept below the ground line and above the car
  float battleMargin = 4.0f;
  static constexpr float kRingMargin = 1.5f;
  float sizeDamping = 0.35f;  // seconds to close most of the gap, real time
  // A veil of sky drawn over the background layers and under the track, so that hills drawn in
  // the road's colours read as far away and the ground the car drives on stands out.
  engine::Color hazeColour = engine::Color(0.80f, 0.92f, 1.0f, 0.5f);
  int hazeSortingOrder = -50;
  // When all that lies under the veil is background layers over the camera's clear colour, the
  // veil is folded into their pictures and the clear colour instead of drawn over the whole
  // screen: the same picture, without a full-screen blended pass. Off: always drawn.
  bool foldHaze = true;
  bool HazeFolded() const { return hazeFolded; }

  // The half-height that shows both the car at `carY` and the ground at `groundY`.
  float FramedSize(float carY, float groundY) const;
  // The battle view's centre and half-height for the car and the skin (or its victim) on a
  // screen `aspect` wide: both, or, too far apart for the widest view, the skin kept in view on
  // the car's side of it.
  struct BattleView {
    glm::vec2 centre;
    float size;
  };
  BattleView FrameBattle(glm::vec2 car, glm::vec2 skin, float aspect) const;
  float CurrentDrivingSize() const { return currentSize; }
  engine::SpriteRenderer* Haze() const { return haze; }
  void Start() override;
  void LateUpdate() override;

 private:
  float currentSize = -1.0f;
  float currentBattleSize = -1.0f;
  engine::Ref<engine::Transform> battleTarget;
  engine::SpriteRenderer* haze = nullptr;
  void FoldHaze();
  bool hazeDecided = false;
  bool hazeFolded = false;
};

}  // namespace zk
