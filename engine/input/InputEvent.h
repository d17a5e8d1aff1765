#pragma once

#include <glm/vec2.hpp>

namespace engine {

// The keys game code reads: the desktop's back key and nothing the touch game needs more.
enum class KeyCode { Escape = 0 };

// A raw pointer event as the platform or the injector reports it; screen pixels, y up.
struct InputEvent {
  // Key: a key went down (id = KeyCode); position unused.
  enum class Type { Down, Move, Up, Cancel, Key };
  Type type = Type::Down;
  bool touch = true;  // a finger (id = finger) or the mouse (id = button)
  int id = 0;
  glm::vec2 position{0.0f};
};

}  // namespace engine
