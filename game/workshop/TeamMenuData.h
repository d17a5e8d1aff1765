#pragma once

#include <glm/vec2.hpp>

#include "engine/serial/DataAsset.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {
class SkeletonData;
class Sprite;
}  // namespace engine

namespace zk {

class Team;

// A team as the menus show it: its two characters and where they stand on the team selection,
// garage and results screens. A position of (0, 0) means the screen's own default position.
class TeamMenuData : public engine::DataAsset {
 public:
  ENGINE_TYPE_NAME(TeamMenuData)
  void Visit(engine::FieldVisitor& v) override;

  Team* team = nullptr;
  bool shouldSwapPositions = false;
  engine::Sprite* maskTeamSelect = nullptr;
  engine::SkeletonData* charLeft = nullptr;
  engine::SkeletonData* charRight = nullptr;
  glm::vec2 charLeftPosTeamSelect{0.0f};
  glm::vec2 charRightPosTeamSelect{0.0f};
  glm::vec2 charLeftPosGarage{0.0f};
  glm::vec2 charRightPosGarage{0.0f};
  glm::vec2 charLeftPosResults{0.0f};
  glm::vec2 charRightPosResults{0.0f};

  glm::vec2 CharLeftPosTeamSelect() const { return charLeftPosTeamSelect; }
  glm::vec2 CharRightPosTeamSelect() const { return charRightPosTeamSelect; }
  glm::vec2 CharLeftPosGarage() const { return charLeftPosGarage; }
  glm::vec2 CharRightPosGarage() const { return charRightPosGarage; }
  glm::vec2 CharLeftPosResults() const { return charLeftPosResults; }
  glm::vec2 CharRightPosResults() const { return charRightPosResults; }
};

}  // namespace zk
