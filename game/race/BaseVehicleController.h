#pragma once

#include "engine/core/Component.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {
class Collider2D;
class Rigidbody2D;
}  // namespace engine

namespace zk {

class Team;

// What every racer has, whether the player drives it or the game does: its team, its place in
// the race order and its body. The player's and the opponents' controllers derive from it.
class BaseVehicleController : public engine::Component {
 public:
  ENGINE_TYPE_NAME(BaseVehicleController)
  void Visit(engine::FieldVisitor& v) override;

  zk::Team* Team = nullptr;
  int CurrRacePostition = 0;  // index in the race order, 0 = leader

  // A trigger contact of the vehicle's body began.
  virtual void OnVehicleTrigger(engine::Collider2D* other);
  // The vehicle's body; by default the first one on this object or below it.
  virtual engine::Rigidbody2D* vRB();
  // The race order as the race controller sorted it this frame.
  virtual void SetCurrentPosition(int position, int totalRacers, int playerPos);

  // Horizontal world position of the body, or of this object while it has no body: how far
  // along the track the racer is.
  float TrackX();
};

}  // namespace zk
