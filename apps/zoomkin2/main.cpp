#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "apps/zoomkin2/CommandLine.h"
#include "engine/audio/SoundRecorder.h"
#include "engine/core/Application.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/GameInfo.h"
#include "game/demo/JourneyDirector.h"
#include "game/demo/RaceDemoDirector.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/RemoteConfigManager.h"

namespace {

int CountObjects() {
  int n = 0;
  engine::SceneManager::ForEachRoot([&](engine::GameObject* root) {
    root->ForEachInTree(true, [&](const engine::GameObject&) { ++n; });
  });
  return n;
}

// The longest wait between two frames while the game starts, up to the garage: a loading
// screen must never stand still long enough for a child to notice.
struct StartupFrames {
  static inline std::uint64_t last = 0;
  static inline std::uint64_t longest = 0;
  static inline std::uint64_t first = 0;
  static inline int frames = 0;
  static inline bool done = false;
};
class StartupFrameWatch : public engine::EngineSystem {
 public:
  int order() const override { return 1000; }
  void EndFrame() override {
    if (StartupFrames::done) return;
    const std::uint64_t now = SDL_GetTicks64();
    // The first frame opens the window and uploads the logo: it is reported on its own.
    if (StartupFrames::frames == 1) StartupFrames::first = now - StartupFrames::last;
    if (StartupFrames::frames > 1)
      StartupFrames::longest = std::max(StartupFrames::longest, now - StartupFrames::last);
    StartupFrames::last = now;
    ++StartupFrames::frames;
  }
};
[[maybe_unused]] const bool watchRegistered =
    engine::Application::RegisterSystem([](const engine::ApplicationOptions& o) {
      return o.headless ? nullptr : std::make_unique<StartupFrameWatch>();
    });

// An installed game keeps its data beside the binary's folder, in ../share/zoomkin2; a game run
// from the build tree uses the source assets and the build's generated output.
struct GameFolders {
  std::string assets;
  std::string generated;
};
GameFolders FindGameFolders() {
  GameFolders folders{ZK_ASSETS_DIR, ZK_GENERATED_DIR};
  if (char* base = SDL_GetBasePath()) {
    const std::filesystem::path share = std::filesystem::path(base) / ".." / "share" / "zoomkin2";
    SDL_free(base);
    std::error_code ec;
    if (std::filesystem::is_directory(share / "assets" / "scenes", ec)) {
      folders.assets = (share / "assets").lexically_normal().string();
      folders.generated = (share / "generated").lexically_normal().string();
    }
  }
  return folders;
}

}  // namespace

// Races with the autopilot until the demo has printed its last result.
int RunRaceDemo(const zk::CommandLine& cl) {
  zk::RaceDemoDirector::Settings s;
  s.mode = *cl.demo == "cup" ? zk::RaceDemoDirector::Mode::Cup : zk::RaceDemoDirector::Mode::Race;
  s.seed = cl.seed;
  if (!cl.difficulty.empty())
    s.difficulty = engine::EnumNames<zk::Difficulty>::Parse(cl.difficulty);
  s.level = cl.level;
  s.cup = cl.cup;
  s.screenshot = cl.screenshot;
  s.shotEvery = cl.shotEvery;
  engine::GameObject* go = engine::GameObject::Create("RaceDemo");
  auto* director = go->AddComponent<zk::RaceDemoDirector>();
  director->output = [](const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
  };
  director->Begin(s);
  // A cup of four races at most takes some 25 000 frames; the cap only stops a hung run.
  engine::Application::Run(cl.frames >= 0 ? cl.frames : 200000);
  return director->Done() && director->Succeeded() ? 0 : 1;
}

// Every error logged during the run (bad game data, a truncated picture, a screenshot that
// could not be written, in the demos too) makes the exit code non-zero; the first few are named
// again at the end.
std::vector<std::string>& RunErrors() {
  static std::vector<std::string> errors;
  return errors;
}

int ReportErrors(int result) {
  const int errors = engine::Log::errorCount();
  if (errors == 0) return result;
  std::fprintf(stderr, "zoomkin2: %d error(s) during the run:\n", errors);
  for (const std::string& e : RunErrors()) std::fprintf(stderr, "  %s\n", e.c_str());
  if (errors > static_cast<int>(RunErrors().size())) std::fprintf(stderr, "  ...\n");
  return result != 0 ? result : 1;
}

// Walks the screens as a scripted new player from the services scene on.
int RunJourneyDemo(const zk::CommandLine& cl) {
  engine::SceneManager::LoadScene("0_Lume");
  engine::GameObject* go = engine::GameObject::Create("Journey");
  engine::SceneManager::DontDestroyOnLoad(go);
  auto* director = go->AddComponent<zk::JourneyDirector>();
  director->output = [](const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
  };
  zk::JourneyDirector::Settings settings{.seed = cl.seed, .screenshot = cl.screenshot};
  if (!cl.language.empty()) settings.language = cl.language;
  director->Begin(settings);
  engine::Application::Run(cl.frames >= 0 ? cl.frames : 100000);
  return director->Done() && director->Succeeded() ? 0 : 1;
}

int main(int argc, char** argv) {
  zk::CommandLine cl;
  if (auto error = cl.Parse(std::vector<std::string>(argv + 1, argv + argc))) {
    std::fprintf(stderr, "zoomkin2: %s\n%s", error->c_str(), zk::CommandLine::Usage().c_str());
    return 2;
  }
  if (cl.help) {
    std::printf("%s", zk::CommandLine::Usage().c_str());
    return 0;
  }

  engine::ApplicationOptions options;
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  const bool hasDisplay = ((display && *display) || (wayland && *wayland)) &&
                          !(driver && std::string(driver) == "dummy");
  options.headless = cl.headless || !hasDisplay;
  options.screenshotPath = cl.screenshot;
  options.fixedDeltaTime = cl.fixedDt;
  options.windowWidth = cl.windowWidth;
  options.windowHeight = cl.windowHeight;
  options.seed = cl.seed;
  const GameFolders folders = FindGameFolders();
  options.assetsDir = cl.assetsDir.empty() ? folders.assets : cl.assetsDir;
  options.generatedDir = folders.generated;
  options.dataDir = cl.dataDir.empty() ? zk::CommandLine::DefaultDataDir() : cl.dataDir;

  const bool raceDemo = cl.demo && (*cl.demo == "race" || *cl.demo == "cup");
  const bool journey = cl.demo && *cl.demo == "journey";
  if (raceDemo || journey) {
    // The demo prints; it draws only the frames it saves as screenshots.
    options.drawHeadless = false;
    options.screenshotPath.clear();
  }

  zk::AnalyticsManager::SetDeveloperLogFile(cl.analyticsLog);
  zk::RemoteConfigManager::SetDeveloperSettingsFile(cl.remoteSettings);

  std::vector<std::string> loaded;
  const std::uint64_t startTicks = SDL_GetTicks64();
  engine::SceneManager::sceneLoaded.Add(
      &loaded, [&loaded, startTicks](engine::Scene* s, engine::LoadSceneMode) {
        loaded.push_back(s->name());
        // How long a player waits for the title and for the garage, from the start of the program.
        if (engine::Application::isHeadless() ||
            (s->name() != "1_SplashScene" && s->name() != "2_GarageScene"))
          return;
        engine::Log::Info("shown: " + s->name() + " after " +
                          std::to_string(SDL_GetTicks64() - startTicks) + " ms");
        if (s->name() == "2_GarageScene" && !StartupFrames::done) {
          StartupFrames::done = true;
          engine::Log::Info("start-up: first frame " + std::to_string(StartupFrames::first) +
                            " ms, then the longest " + std::to_string(StartupFrames::longest) +
                            " ms in " + std::to_string(StartupFrames::frames) + " frames");
        }
      });

  engine::Log::SetSink([](engine::Log::Level level, const std::string& message) {
    const char* prefix = level == engine::Log::Level::Error     ? "error: "
                         : level == engine::Log::Level::Warning ? "warning: "
                                                                : "";
    std::fprintf(stderr, "%s%s\n", prefix, message.c_str());
    if (level == engine::Log::Level::Error && RunErrors().size() < 5)
      RunErrors().push_back(message);
  });
  const bool dataOk = engine::Application::Init(options);
  if (raceDemo || journey) {
    engine::Ref<engine::SoundRecorder> recorder;
    if (!cl.soundOut.empty()) {
      engine::GameObject* go = engine::GameObject::Create("SoundRecorder");
      engine::SceneManager::DontDestroyOnLoad(go);
      recorder = go->AddComponent<engine::SoundRecorder>();
    }
    const int result = !dataOk ? 1 : journey ? RunJourneyDemo(cl) : RunRaceDemo(cl);
    if (recorder != nullptr && !recorder->Write(cl.soundOut))
      engine::Log::Error("cannot write " + cl.soundOut);
    engine::Application::Shutdown();
    engine::SceneManager::sceneLoaded.Remove(&loaded);
    if (!dataOk) std::fprintf(stderr, "zoomkin2: errors in the game data\n");
    return ReportErrors(result);
  }
  engine::SceneManager::LoadScene(cl.scene.empty() ? "0_Lume" : cl.scene);
  // A window runs until the player closes it; a headless run without a count is a short smoke
  // test.
  const int frames = cl.frames >= 0                      ? cl.frames
                     : cl.demo                           ? 300
                     : engine::Application::isHeadless() ? 600
                                                         : -1;
  engine::Application::Run(frames);

  // A window run ends when the player closes it: it prints no demo summary.
  const bool demo = (cl.demo.has_value() || cl.frames < 0) && engine::Application::isHeadless();
  if (demo) {
    std::printf("%s %s headless demo\n", zk::GameInfo::ProductName(), zk::GameInfo::Version());
    std::printf("frames: %d, game time: %.2f s, fixed step: %.3f s\n", engine::Time::frameCount(),
                engine::Time::time(), engine::Time::fixedDeltaTime());
    std::printf("assets: %s\n", options.assetsDir.c_str());
    for (auto& name : loaded) std::printf("scene loaded: %s\n", name.c_str());
    std::printf("objects alive: %d\n", CountObjects());
  }
  engine::Application::Shutdown();
  engine::SceneManager::sceneLoaded.Remove(&loaded);

  if (!dataOk) std::fprintf(stderr, "zoomkin2: errors in the game data\n");
  return ReportErrors(dataOk ? 0 : 1);
}
