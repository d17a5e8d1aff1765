#pragma once

#include "engine/core/Component.h"
#include "engine/serial/TypeRegistry.h"

namespace zk {

class RaceInfoData;

// The finish line's trigger: an opponent crossing is recorded where it stands; the player
// crossing records the player, estimates everyone still on the track and ends the race.
class RaceEnd : public engine::Component {
 public:
  ENGINE_TYPE_NAME(RaceEnd)
  void Visit(engine::FieldVisitor& v) override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;

  RaceInfoData* raceInfo = nullptr;
};

}  // namespace zk
