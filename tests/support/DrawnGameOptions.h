#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Application.h"

namespace testing_support {

// The game as a player sees it: the shipped data, every frame drawn at 1280x720 and 60 Hz, the
// private files in `dataDir`.
inline engine::ApplicationOptions DrawnGameOptions(const std::string& dataDir, std::uint32_t seed) {
  engine::ApplicationOptions o;
  o.headless = true;
  o.drawHeadless = true;
  o.frameTime = 1.0f / 60.0f;
  o.seed = seed;
  o.assetsDir = ZK_ASSETS_DIR;
  o.generatedDir = ZK_GENERATED_DIR;
  o.dataDir = dataDir;
  o.windowWidth = 1280;
  o.windowHeight = 720;
  return o;
}

}  // namespace testing_support
