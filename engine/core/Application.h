#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Event.h"

namespace engine {

struct ApplicationOptions {
  bool headless = true;
  float frameTime = 1.0f / 60.0f;  // the fixed frame time of headless runs
  float fixedDeltaTime = 0.02f;
  std::uint32_t seed = 0;
  std::string assetsDir;     // the app package's assets (data, scenes, templates, ...)
  std::string dataDir;       // the app's private files folder
  std::string generatedDir;  // build output made from the assets (rasterised art, sound clips)
  int windowWidth = 1280;
  int windowHeight = 720;
  std::string screenshotPath;  // written from the last rendered frame at shutdown
  // Headless runs that only print (demos, benchmarks) switch this off: then only the frames
  // asked for as screenshots are drawn, the rest of the loop runs as usual.
  bool drawHeadless = true;
};

// The frame loop. Each frame: input, fixed steps (FixedUpdate, physics, contacts), Update,
// routines and tweens, LateUpdate, rendering, end-of-frame routines, deferred destroys, then
// pending scene loads.
class Application {
 public:
  using SystemFactory = std::function<std::unique_ptr<EngineSystem>(const ApplicationOptions&)>;

  // Registers a module; called from static initialisers of the module's .cpp file.
  static bool RegisterSystem(SystemFactory factory);

  // Starts the engine: reads layers, data assets and sets up scene loading from assetsDir.
  // Returns false when the data had errors (they are logged).
  static bool Init(const ApplicationOptions& options);
  // Sends the quit notifications, destroys every scene and resets all engine state.
  static void Shutdown();
  // The quit notifications alone (quitting, then OnApplicationQuit), once: for a process that
  // must end without the orderly shutdown, e.g. when its display is gone.
  static void NotifyQuit();
  static bool initialised();

  // One frame of `unscaledDt` seconds (headless: the configured frame time).
  static void Step();
  static void Step(float unscaledDt);
  // Runs frames until Quit() or until `maxFrames` (negative: no limit). Windowed runs use the
  // real clock; headless runs the fixed frame time as fast as possible.
  static void Run(int maxFrames = -1);

  static void Quit();
  static bool isQuitting();
  static void SetPaused(bool paused);
  static bool isPaused();

  static const ApplicationOptions& options();
  static bool isHeadless();
  static const std::string& persistentDataPath();
  static const std::string& streamingAssetsPath();
  static const std::string& assetsPath();
  static const std::string& generatedPath();
  // A file of the app package: looked up under the assets, then under the generated output.
  // Empty when neither has it.
  static std::string ResolveAssetPath(const std::string& relative);

  template <class T>
  static T* GetSystem() {
    for (auto& s : systems())
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }

  // Raised once when quitting begins (before OnApplicationQuit reaches components).
  static Event<> quitting;

 private:
  static std::vector<std::unique_ptr<EngineSystem>>& systems();
};

}  // namespace engine
