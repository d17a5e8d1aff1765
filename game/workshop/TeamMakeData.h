#pragma once

#include "engine/serial/DataAsset.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {
class SkeletonData;
}

namespace zk {

class Team;

// A team as the workshop animates it: the two characters and the tools they handle.
class TeamMakeData : public engine::DataAsset {
 public:
  ENGINE_TYPE_NAME(TeamMakeData)
  void Visit(engine::FieldVisitor& v) override;

  Team* team = nullptr;
  engine::SkeletonData* charLeft = nullptr;
  engine::SkeletonData* charRight = nullptr;
  engine::SkeletonData* sprayAnim = nullptr;
  engine::SkeletonData* spannerAnim = nullptr;
  engine::SkeletonData* polishAnim = nullptr;
  engine::SkeletonData* leverAnim = nullptr;
  engine::SkeletonData* blowerAnim = nullptr;
};

}  // namespace zk
