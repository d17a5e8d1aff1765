#pragma once

#include <functional>

namespace engine {

// Hands work from other threads back to the frame loop. Posted calls run at the start of the
// next frame, in order; calls posted before a Shutdown or Init are dropped, never run against a
// new run's state.
class MainThread {
 public:
  // Thread-safe.
  static void Post(std::function<void()> fn);
  // Runs what has been posted so far (the frame loop does this; tests may call it).
  static void RunPending();
  // Drops everything posted and starts a new generation (called by Init and Shutdown).
  static void Reset();
  static bool IsMainThread();
};

}  // namespace engine
