#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/serial/TypeRegistry.h"
#include "game/core/VehicleDNA.h"
#include "game/results/Difficulty.h"
#include "game/results/RaceResult.h"

namespace zk {

class CupData;
class CupStandings;
class LevelData;
class RaceAutopilot;
class VehicleData;

// Plays whole races without a player, for the headless demo and the window demo: it stands in
// for the level screens, the difficulty picker, the team zoom and the results screen, lets the
// autopilot drive, and writes each race's results (and in a cup the standings) as text. The same
// seed gives the same text on every run.
class RaceDemoDirector : public engine::Component {
 public:
  ENGINE_TYPE_NAME(RaceDemoDirector)
  RaceDemoDirector();
  ~RaceDemoDirector() override;

  enum class Mode { Race, Cup };
  struct Settings {
    Mode mode = Mode::Race;
    std::uint32_t seed = 0;
    std::optional<Difficulty> difficulty;  // single races: drawn from the seed when unset
    std::string level;                     // single races: drawn from the seed when empty
    std::string cup;                       // cups: drawn from the seed when empty
    float maxRaceSeconds = 300.0f;         // a car that never arrives ends the demo as failed
    std::string screenshot;                // written at the end; a mid-race one next to it
    float shotEvery = 0.0f;                // with a screenshot: one more every so many race s
    bool quitWhenDone = true;
  };

  // Writes one line of the demo's report.
  std::function<void(const std::string&)> output;

  void Begin(const Settings& settings);
  bool Done() const { return done; }
  bool Succeeded() const { return succeeded; }
  const std::vector<std::string>& Report() const { return report; }

  static std::string FormatTime(float seconds);
  // The player's car of a demo: one of a few workshop designs, chosen by the seed (seed 0: the
  // fox team's buggy).
  static VehicleDNA DemoDesign(std::uint32_t seed);

 private:
  engine::Routine RunAll();
  engine::Routine RunRace(LevelData* level, Difficulty difficulty, int raceNumber);
  void Say(const std::string& line);
  void PrintResults(const std::vector<RaceResult>& results, const RaceResult& player);
  void PrintStandings(const CupStandings& standings);
  bool MakePlayerVehicle();
  LevelData* PickLevel();
  CupData* PickCup();

  Settings settings;
  std::unique_ptr<VehicleData> vehicle;
  std::vector<std::string> report;
  bool done = false;
  bool succeeded = false;
  bool raceFinished = false;
  int jumps = 0, throws = 0, hits = 0, flipsLanded = 0, crates = 0;
};

}  // namespace zk
