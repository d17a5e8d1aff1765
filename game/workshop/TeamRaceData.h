#pragma once

#include "engine/serial/DataAsset.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {
class SkeletonData;
}

namespace zk {

class Team;

// A team as it sits in a vehicle in a race; the skeleton's skins are named after helmets.
class TeamRaceData : public engine::DataAsset {
 public:
  ENGINE_TYPE_NAME(TeamRaceData)
  void Visit(engine::FieldVisitor& v) override;

  Team* team = nullptr;
  engine::SkeletonData* vehicleSkeleton = nullptr;
};

}  // namespace zk
