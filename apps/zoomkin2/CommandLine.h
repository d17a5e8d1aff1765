#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zk {

// Flags of the platform layer (how to run), never game configuration.
struct CommandLine {
  bool headless = false;
  int frames = -1;
  float fixedDt = 0.02f;
  std::uint32_t seed = 0;
  std::string dataDir;
  std::string assetsDir;
  std::optional<std::string> demo;
  std::string screenshot;
  std::string scene;  // first scene (default "0_Lume"); demos and engine showcases use it
  // Race and cup demos: what to race (drawn from the seed when not given).
  std::string difficulty;
  std::string level;
  std::string cup;
  std::string language;      // --language CODE: the journey's new player picks it on the title
  float shotEvery = 0.0f;    // --shot-every SECONDS: race demos add a picture every so often
  std::string analyticsLog;  // every analytics record, as it would be sent
  std::string soundOut;      // a WAV of the run's sound, mixed frame by frame (demos)
  int windowWidth = 1280;    // --window WIDTHxHEIGHT: the window (or the headless picture) size
  int windowHeight = 720;
  std::string remoteSettings;  // a settings file standing in for the remote service
  bool help = false;

  // Returns an error message for bad flags.
  std::optional<std::string> Parse(const std::vector<std::string>& args);
  static std::string Usage();
  static std::string DefaultDataDir();
};

}  // namespace zk
