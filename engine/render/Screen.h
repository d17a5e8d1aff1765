#pragma once

namespace engine {

// Size of the screen in pixels, as the drawing device last reported it (the window's drawable
// or the headless surface); before any drawing, the configured window size.
class Screen {
 public:
  static int width();
  static int height();
  static void Set(int width, int height);  // the render system's
};

}  // namespace engine
