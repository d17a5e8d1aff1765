#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/serial/FieldVisitor.h"

namespace zk {

// One vehicle of the showcase scene, written as a garage slot saves it (ids), so the showcase
// goes through the same resolving and fallbacks as a loaded save.
struct ShowcaseVehicle {
  std::string teamId;
  std::string bodyId;
  std::string wheelFrontId;
  std::string wheelBackId;
  std::string helmetId;
  std::vector<int> partSlots;
  std::vector<std::string> partIds;
  bool paintJob = false;  // a generated paint job instead of the factory finish
  glm::vec2 position{0.0f};

  void Visit(engine::FieldVisitor& v) {
    engine::Field(v, "teamId", teamId);
    engine::Field(v, "bodyId", bodyId);
    engine::Field(v, "wheelFrontId", wheelFrontId);
    engine::Field(v, "wheelBackId", wheelBackId);
    engine::Field(v, "helmetId", helmetId);
    engine::Field(v, "partSlots", partSlots);
    engine::Field(v, "partIds", partIds);
    engine::Field(v, "paintJob", paintJob);
    engine::Field(v, "position", position);
  }
};

}  // namespace zk
