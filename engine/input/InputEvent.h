#pragma once

#include <glm/vec2.hpp>

namespace engine {

// A raw pointer event as the platform or the injector reports it; screen pixels, y up.
struct InputEvent {
  enum class Type { Down, Move, Up, Cancel };
  Type type = Type::Down;
  bool touch = true;  // a finger (id = finger) or the mouse (id = button)
  int id = 0;
  glm::vec2 position{0.0f};
};

}  // namespace engine
