/*
 * Holds the engine's lifetime and frame loop in one static state record and one list of systems.
 * Init clears the state, loads the project's data and builds systems from the registered
 * factories. Run then calls Step once a frame, and Step takes the systems, component callbacks,
 * routines, destroys and scene loads through a fixed order. Quit just raises a flag that Run tests
 * between frames; notifications and teardown happen in Shutdown. The factories outlive a shutdown,
 * so Init can be called again.
 */
#include "engine/core/Application.h"

#include <SDL.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/RoutineRunner.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/serial/AssetDatabase.h"
#include "engine/serial/ProjectSettings.h"
#include "engine/serial/SceneFile.h"

namespace engine {

Event<> Application::quitting;

namespace {
// State of one Init-to-Shutdown span, grouped so that Init can reset it with a single assignment.
// quitRequested asks Run to stop; quitting means the notifications have already begun.
struct AppState {
  bool initialised = false;
  bool quitRequested = false;
  bool quitting = false;
  bool paused = false;
  // Scaled seconds not yet used up by fixed steps; the remainder carries over to the next frame.
  double accumulator = 0.0;
  ApplicationOptions options;
  std::string streamingAssets;
};
AppState& A() {
  static AppState s;
  return s;
}
// A function-local static is built on first use, so static initialisers in other source files can
// register whatever order they run in.
std::vector<Application::SystemFactory>& Factories() {
  static std::vector<Application::SystemFactory> f;
  return f;
}
}  // namespace

std::vector<std::unique_ptr<EngineSystem>>& Application::systems() {
  static std::vector<std::unique_ptr<EngineSystem>> list;
  return list;
}

// Takes effect at the next Init. The constant result gives a static initialiser a value to store.
bool Application::RegisterSystem(SystemFactory factory) {
  Factories().push_back(std::move(factory));
  return true;
}

bool Application::Init(const ApplicationOptions& options) {
  // Without this, a second Init would append new systems to those still running.
  if (A().initialised) Shutdown();
  A() = AppState{};
  A().options = options;
  A().initialised = true;
  Time::Reset();
  Time::SetFixedDeltaTime(options.fixedDeltaTime);
  Random::InitState(options.seed);
  Log::ResetCounts();
  // Each load stands on the left of its &&, so an earlier failure does not skip a later load.
  bool ok = true;
  if (!options.assetsDir.empty()) {
    A().streamingAssets = options.assetsDir + "/streaming";
    ok = ProjectSettings::Load(options.assetsDir + "/settings/project.json") && ok;
    AssetDatabase::SetTemplatesDir(options.assetsDir + "/templates");
    ok = AssetDatabase::LoadAll(options.assetsDir + "/data").empty() && ok;
    SceneManager::SetLoader(std::make_unique<SceneFileLoader>(options.assetsDir + "/scenes"));
  }
  if (!options.dataDir.empty()) {
    // The error code overload keeps a failed creation from throwing; ok does not reflect it.
    std::error_code ec;
    std::filesystem::create_directories(options.dataDir, ec);
  }
  // A factory may return null to stay out of this run, for example after looking at the options.
  for (auto& factory : Factories())
    if (auto s = factory(options)) systems().push_back(std::move(s));
  // Stable, so systems with equal order() keep their registration order. Shutdown removes them
  // from the back of this sorted list.
  std::stable_sort(systems().begin(), systems().end(),
                   [](auto& a, auto& b) { return a->order() < b->order(); });
  return ok;
}

void Application::NotifyQuit() {
  if (!A().initialised || A().quitting) return;
  // Set before the handlers run, so a handler that gets back here returns at once and a later
  // Shutdown does not notify twice.
  A().quitting = true;
  quitting.Invoke();
  Lifecycle::DispatchApplicationQuit();
}

void Application::Shutdown() {
  if (!A().initialised) return;
  NotifyQuit();
  // Scenes go while the systems still exist, because components being destroyed may still look one
  // up.
  SceneManager::UnloadAll();
  Lifecycle::ProcessDestroys();
  RoutineRunner::StopAll();
  // Modules go in reverse order of creation.
  while (!systems().empty()) systems().pop_back();
  AssetDatabase::Clear();
  Lifecycle::Reset();
  ProjectSettings::Reset();
  A().initialised = false;
}

bool Application::initialised() {
  return A().initialised;
}

// Uses the configured frame time in windowed runs too.
void Application::Step() {
  Step(A().options.frameTime);
}

void Application::Step(float unscaledDt) {
  auto& sys = systems();
  Time::BeginFrame(unscaledDt);
  for (auto& s : sys) s->BeginFrame();
  // Repeated before the fixed and the normal updates, so that components added in between are
  // started before their first callback.
  Lifecycle::RunPendingStarts();

  // Fixed steps use scaled time, so no physics runs while the game is paused.
  A().accumulator += Time::deltaTime();
  // Absorbs rounding. With frames of 1/60 s and steps of 0.02 s, the accumulator reaches 0.0167
  // (no step), then 0.0333, 0.03, 0.0267, 0.0233 and 0.02 with one step each. The last could fall
  // just short of 0.02 and slip to the next frame without the tolerance.
  const double eps = 1e-6;
  while (A().accumulator + eps >= Time::fixedDeltaTime()) {
    // Kept for the whole step, so the systems get the same length that was subtracted even if a
    // callback changes the setting. The loop condition reads the setting afresh.
    const float dt = Time::fixedDeltaTime();
    A().accumulator -= dt;
    Time::BeginFixedStep();
    Lifecycle::RunPendingStarts();
    Lifecycle::DispatchFixedUpdate();
    for (auto& s : sys) s->AfterFixedUpdate(dt);
    RoutineRunner::Tick(RoutineRunner::Phase::AfterFixedUpdate);
    Time::EndFixedStep();
  }

  for (auto& s : sys) s->BeforeUpdate();
  Lifecycle::RunPendingStarts();
  Lifecycle::DispatchUpdate();
  RoutineRunner::Tick(RoutineRunner::Phase::AfterUpdate);
  for (auto& s : sys) s->AfterUpdate();
  Lifecycle::DispatchLateUpdate();
  for (auto& s : sys) s->Render();
  RoutineRunner::Tick(RoutineRunner::Phase::EndOfFrame);
  for (auto& s : sys) s->EndFrame();
  Lifecycle::ProcessDestroys();
  // A scene's fixed steps start in step with its first frame: what happens in it then does not
  // depend on the frame it was entered.
  if (SceneManager::ProcessLoads()) {
    A().accumulator = 0.0;
    Time::AlignFixedTime();
  }
  // Picks up destroys queued while scenes were being loaded, so they do not wait for the next
  // frame.
  Lifecycle::ProcessDestroys();
}

void Application::Run(int maxFrames) {
  const bool realClock = !A().options.headless;
  std::uint64_t last = SDL_GetPerformanceCounter();
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  for (int frame = 0; (maxFrames < 0 || frame < maxFrames) && !A().quitRequested; ++frame) {
    if (realClock) {
      const std::uint64_t now = SDL_GetPerformanceCounter();
      const float dt = static_cast<float>(static_cast<double>(now - last) / freq);
      last = now;
      // Limits the catch-up after a stall: 3 s would need 150 fixed steps of 0.02 s, while 0.25 s
      // needs about 12.
      Step(std::clamp(dt, 0.0f, 0.25f));
      // Without vertical sync the loop would spin a core: cap it near 144 frames a second.
      const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / freq;
      constexpr double kMinFrame = 1.0 / 144.0;
      // The cast drops fractions: after 2 ms of work, 4.94 ms remain and the delay is 4 ms. The
      // next dt includes the delay, as last was taken before it.
      if (spent < kMinFrame) SDL_Delay(static_cast<std::uint32_t>((kMinFrame - spent) * 1000.0));
    } else {
      Step();
    }
  }
}

// The frame in progress still runs to its end.
void Application::Quit() {
  A().quitRequested = true;
}
bool Application::isQuitting() {
  return A().quitRequested || A().quitting;
}

// Setting the same value again sends nothing. The flag changes before the dispatch, so handlers
// reading isPaused see the new state.
void Application::SetPaused(bool paused) {
  if (A().paused == paused) return;
  A().paused = paused;
  Lifecycle::DispatchApplicationPause(paused);
}
bool Application::isPaused() {
  return A().paused;
}

const ApplicationOptions& Application::options() {
  return A().options;
}
bool Application::isHeadless() {
  return A().options.headless;
}
const std::string& Application::persistentDataPath() {
  return A().options.dataDir;
}
const std::string& Application::streamingAssetsPath() {
  return A().streamingAssets;
}
const std::string& Application::assetsPath() {
  return A().options.assetsDir;
}
const std::string& Application::generatedPath() {
  return A().options.generatedDir;
}

// Refuses absolute paths and any name containing two dots in a row, even one like "a..b.png".
std::string Application::ResolveAssetPath(const std::string& relative) {
  if (relative.empty() || relative.front() == '/' || relative.find("..") != std::string::npos)
    return {};
  std::error_code ec;
  // Assets come first, so they win when both folders have the file.
  for (const std::string* base : {&A().options.assetsDir, &A().options.generatedDir}) {
    // An empty base would turn the path into one from the file system root.
    if (base->empty()) continue;
    std::string path = *base + "/" + relative;
    if (std::filesystem::is_regular_file(path, ec)) return path;
  }
  return {};
}

}  // namespace engine
