#pragma once

#include "engine/core/Color.h"
#include "engine/serial/FieldVisitor.h"
#include "game/workshop/Station.h"

namespace zk {

// One station of the workshop's conveyor as the scene sets it up.
struct StationDetails {
  bool isEnabled = true;
  float position = 0.0f;  // the car platform's local x while this station is current
  bool showCoinCounter = false;
  engine::Color stationColor = engine::Color::white();
  engine::Color gradientColor = engine::Color::white();
  Station* stationController = nullptr;

  void Visit(engine::FieldVisitor& v) {
    engine::Field(v, "isEnabled", isEnabled);
    engine::Field(v, "position", position);
    engine::Field(v, "showCoinCounter", showCoinCounter);
    engine::Field(v, "stationColor", stationColor);
    engine::Field(v, "gradientColor", gradientColor);
    engine::Field(v, "stationController", stationController);
  }
};

}  // namespace zk
