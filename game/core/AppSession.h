#pragma once

#include <cstdint>

namespace zk {

// Counts the engine's runs (each Application::Init starts one). State that must not outlive a
// run, such as a service's quitting flag, remembers the run it belongs to instead of being reset
// by hand.
class AppSession {
 public:
  // The current run: 1 for the first Init, then 2, 3, …; 0 before any Init.
  static std::uint64_t Current();
};

}  // namespace zk
