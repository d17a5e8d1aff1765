#pragma once

namespace engine {

// When the display server goes away under a window (the session ends, the server is killed),
// the windowing library's default reaction is to exit from inside an event poll, which runs the
// process's destructors under live threads and objects. The guard turns that into the normal
// quit notifications (so progress is saved) followed by an immediate exit.
class DisplayConnectionGuard {
 public:
  // Takes over the display-loss callback when the window runs on X11; otherwise does nothing.
  static void Install();
  // What the callback does: the quit notifications once, then the exit function with status 1.
  static void HandleLoss();
  // Tests replace the process exit; null restores it.
  static void SetExitForTesting(void (*exitFn)(int));
};

}  // namespace engine
