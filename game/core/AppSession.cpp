#include "game/core/AppSession.h"

#include <memory>

#include "engine/core/Application.h"
#include "engine/core/EngineSystem.h"
#include "game/core/FileIO.h"

namespace zk {

namespace {

std::uint64_t& Counter() {
  static std::uint64_t counter = 0;
  return counter;
}

// Runs on every Init: starts a new run and points the file utility at this run's private files
// folder. No system is added to the frame loop.
[[maybe_unused]] const bool registered = engine::Application::RegisterSystem(
    [](const engine::ApplicationOptions& options) -> std::unique_ptr<engine::EngineSystem> {
      ++Counter();
      FileIO::SetPersistentPath(options.dataDir);
      return nullptr;
    });

}  // namespace

std::uint64_t AppSession::Current() {
  return Counter();
}

}  // namespace zk
