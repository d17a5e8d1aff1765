#pragma once

#include <functional>

#include <glm/vec2.hpp>

namespace engine {
class Transform;
}

// The HUD's two moves: a pop in (0.8 to full size in 1.2 s, out-elastic, on real time so it
// works while paused) and a pop out (to nothing in 0.3 s, out-quart).
namespace zk::hud {

inline constexpr float kPopInFrom = 0.8f;
inline constexpr float kPopInSeconds = 1.2f;
inline constexpr float kPopOutSeconds = 0.3f;

void PopIn(engine::Transform* t);
void PopOut(engine::Transform* t, bool unscaled, std::function<void()> done = {});

// Where a UI element's centre is on the screen, as touches report it.
glm::vec2 ScreenPoint(engine::Transform* t);

}  // namespace zk::hud
