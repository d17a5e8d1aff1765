#pragma once

#include "engine/serial/FieldVisitor.h"

namespace engine {
class Sprite;
}

namespace zk {

class Team;

// A team's face on the cup table.
struct TeamIcon {
  TeamIcon() = default;
  TeamIcon(zk::Team* team_, engine::Sprite* icon_) : team(team_), icon(icon_) {}
  zk::Team* team = nullptr;
  engine::Sprite* icon = nullptr;
  void Visit(engine::FieldVisitor& v);
};

}  // namespace zk
