#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace testing_support {

// The game picks its language from the desktop's locale: the same one on every machine, British
// English, unless a test sets another.
inline void PinDesktopLocale() {
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) unsetenv(name);
  setenv("LANG", "en_GB.UTF-8", 1);
}

// A fresh headless engine per test, stepped with a fixed frame time; engine errors are captured.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PinDesktopLocale();
    engine::Log::SetSink([this](engine::Log::Level level, const std::string& m) {
      if (level == engine::Log::Level::Error) errors.push_back(m);
    });
    engine::ApplicationOptions options;
    options.headless = true;
    options.frameTime = frameTime;
    options.fixedDeltaTime = 0.02f;
    options.seed = seed;
    options.drawHeadless = drawHeadless;
    options.windowWidth = windowWidth;
    options.windowHeight = windowHeight;
    options.assetsDir = assetsDir;
    options.dataDir = dataDir;
    options.generatedDir = generatedDir;
    initialised = engine::Application::Init(options);
  }
  void TearDown() override {
    engine::Application::Shutdown();
    engine::Log::SetSink({});
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::Application::Step();
  }

  float frameTime = 0.02f;
  std::uint32_t seed = 1;
  bool drawHeadless = true;  // off: frames are drawn only for screenshots
  int windowWidth = 1280;    // the headless screen's size
  int windowHeight = 720;
  std::string assetsDir;     // empty: no data, no scene files
  std::string dataDir;       // the private files folder; empty: none
  std::string generatedDir;  // art and sound made at build time; empty: none
  bool initialised = false;  // the data loaded without errors
  std::vector<std::string> errors;
};

}  // namespace testing_support
