#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {
class Camera;
class SpriteRenderer;
class Transform;
class VirtualCamera;
}  // namespace engine

namespace zk {

class RaceController;
class VehicleControllerV2;

// Keeps the player's car and what matters around it in view: on the ground the driving cameras
// look ahead at the car's own size; in the air they widen (as far as the highest jumps need) so
// that the car and the ground under it and just ahead stay on screen, the ground held near the
// bottom edge; the widening follows where the car will be a moment later, so the view grows
// before it must and never jumps. While the battle camera follows a thrown skin it frames the
// player's car with it, so the child never loses the car.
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
  float drivingSize = 8.0f;     // half the view's height on the ground
  float maxSize = 70.0f;        // the widest the air view goes
  float battleMaxSize = 24.0f;  // the widest the battle view goes
  float groundMargin = 3.0f;    // ground shown below the ground line
  float topMargin = 2.5f;       // room kept above the car
  float hudShare = 0.1f;        // the top of the view behind the progress bar and the buttons
  float lookAhead = 0.4f;       // seconds of the car's flight the view makes room for early
  // Of each unit the view widens, the share of its half-width the aim moves ahead of the car,
  // so the wide view shows the ground the car flies toward.
  float leadShare = 0.35f;
  float battleMargin = 4.0f;
  static constexpr float kRingMargin = 1.5f;
  // Seconds the view takes to ease to a new size (real time): quicker while it widens, within
  // the warning the look ahead gives, and slowly back in after a landing.
  float sizeDamping = 0.6f;
  float growDamping = 0.25f;
  float aimDamping = 0.12f;  // the same for its height
  // A veil of sky drawn over the background layers and under the track, so that hills drawn in
  // the road's colours read as far away and the ground the car drives on stands out.
  engine::Color hazeColour = engine::Color(0.80f, 0.92f, 1.0f, 0.5f);
  int hazeSortingOrder = -50;
  // When all that lies under the veil is background layers over the camera's clear colour, the
  // veil is folded into their pictures and the clear colour instead of drawn over the whole
  // screen: the same picture, without a full-screen blended pass. Off: always drawn.
  bool foldHaze = true;
  bool HazeFolded() const { return hazeFolded; }
  // High in the air the car is small in the wide view: a ring round it shows the child where it
  // is. It fades in from `markerFrom` times the driving size (at twice that it is whole) and is
  // `markerShare` of the view's height across, whatever the zoom.
  float markerFrom = 2.5f;
  float markerShare = 0.09f;
  engine::SpriteRenderer* Marker() const { return marker; }

  // What the driving view must show: from `bottom` up to `top` (world heights).
  struct Span {
    float bottom, top;
  };
  // The driving view for one frame: the height of its centre, its half-height and how far its
  // centre is ahead of the car. `aim` is the height the view rests at with the car on the
  // ground; `now` must be shown this frame, `soon` is made room for as the view eases.
  struct DrivingView {
    float centreY, size, lead;
    float sizeSpeed, centreSpeed;  // the easing's own state
  };
  DrivingView FrameDriving(const DrivingView& previous, float aim, Span now, Span soon, float ring,
                           float aspect, float dt) const;
  // The battle view's centre and half-height for the car and the skin (or its victim) on a
  // screen `aspect` wide: both, or, too far apart for the widest view, the skin kept in view on
  // the car's side of it.
  struct BattleView {
    glm::vec2 centre;
    float size;
  };
  BattleView FrameBattle(glm::vec2 car, glm::vec2 skin, float aspect) const;
  float CurrentDrivingSize() const { return view.size; }
  engine::SpriteRenderer* Haze() const { return haze; }
  void Start() override;
  void LateUpdate() override;

 private:
  // Where the view's lead starts: the driving cameras' own offset ahead of their target.
  float BaseLead() const;
  DrivingView view{0.0f, -1.0f, 0.0f, 0.0f, 0.0f};
  float currentBattleSize = -1.0f;
  engine::Ref<engine::Transform> battleTarget;
  engine::SpriteRenderer* haze = nullptr;
  engine::SpriteRenderer* marker = nullptr;
  void FoldHaze();
  void PlaceMarker(const engine::Camera& cam);
  bool hazeDecided = false;
  bool hazeFolded = false;
};

}  // namespace zk
