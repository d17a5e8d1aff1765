#pragma once

#include "engine/core/Component.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace zk {

class Team;

// One racer's row of the cup table: this race's place and time, or the cup points with an
// arrow for places gained or lost.
class CupStandingsRow : public engine::Component {
 public:
  ENGINE_TYPE_NAME(CupStandingsRow)
  void Visit(engine::FieldVisitor& v) override;

  engine::Image* icon = nullptr;
  engine::Image* col1Background = nullptr;
  engine::Image* col2Background = nullptr;
  engine::Text* col2Text = nullptr;
  engine::Text* col3Text = nullptr;
  engine::Image* col3Icon = nullptr;

  const zk::Team* Team = nullptr;
  bool IsPlayer = false;
  int Place = 0;
  float Time = 0;
  int PrevCupPlace = 0;
  int CupPlace = 0;
  int PrevPoints = 0;
  int Points = 0;
  int Change = 0;
  bool isLevelResults = true;
};

}  // namespace zk
