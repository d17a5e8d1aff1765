#pragma once

#include <deque>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/InputEvent.h"

namespace engine {

// Scripted pointer input for tests and the headless demo: each call queues events for coming
// frames (one frame per step), which the input system applies at the start of each frame as if
// the platform had sent them. Fingers by default; `useMouse` sends mouse button 0 instead.
class InputInjector {
 public:
  static bool useMouse;
  // Each event takes the frame after the last one scripted, so calls chain.
  static void Press(glm::vec2 screen, int id = 0);
  static void MoveTo(glm::vec2 screen, int id = 0);
  static void Release(int id = 0);
  // Press at `from`, move in `frames` equal steps to `to`, release there: frames + 2 frames.
  static void Drag(glm::vec2 from, glm::vec2 to, int frames, int id = 0);
  static void Tap(glm::vec2 screen, int id = 0);
  // A mouse click pressed and released within one frame, as a quick click on a slow frame is.
  static void Click(glm::vec2 screen);
  // A key pressed in the next scripted frame.
  static void Key(KeyCode key);
  // Does nothing for one frame (a pause in the script).
  static void Wait(int frames = 1);
  static bool idle();
  static int pendingFrames();
  static void Clear();

  // The input system's: the events of this frame (removes them from the script).
  static std::vector<InputEvent> TakeFrame();

 private:
  static void Queue(InputEvent e);
};

}  // namespace engine
