#pragma once

#include "engine/core/Color.h"
#include "engine/serial/FieldVisitor.h"

namespace zk {

// The colours of one level panel; the level screen uses its themes in turn.
struct RacePanelTheme {
  engine::Color panelOutlineColour = engine::Color::white();
  engine::Color panelColour1 = engine::Color::white();
  engine::Color panelColour2 = engine::Color::white();
  engine::Color panelColour3 = engine::Color::white();

  void Visit(engine::FieldVisitor& v) {
    engine::Field(v, "panelOutlineColour", panelOutlineColour);
    engine::Field(v, "panelColour1", panelColour1);
    engine::Field(v, "panelColour2", panelColour2);
    engine::Field(v, "panelColour3", panelColour3);
  }
};

}  // namespace zk
