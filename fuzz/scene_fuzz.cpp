// libFuzzer target for the scene and track data readers: any bytes as a scene file, and as a
// track template's document, built with the game's own data (templates, assets, component
// types) in a headless engine. Crashes, hangs, sanitizer reports and problems reported without
// their file are findings; reported problems in the data are the expected outcome.
#include <cstdio>
#include <cstdlib>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/serial/SceneFuzz.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetSink([](engine::Log::Level, const std::string&) {});
  engine::ApplicationOptions options;
  options.headless = true;
  options.drawHeadless = false;
  options.assetsDir = ZK_ASSETS_DIR;
  engine::Application::Init(options);
  // Shut the engine down before the statics it uses are destroyed at exit.
  std::atexit([] { engine::Application::Shutdown(); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string failure = engine::FuzzSceneReader(data, size);
  if (!failure.empty()) {
    std::fprintf(stderr, "scene fuzz property failed: %s\n", failure.c_str());
    std::abort();
  }
  return 0;
}
