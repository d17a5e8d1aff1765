/*
 * Runs whole races or a cup with no one at the controls, as two nested coroutines. Begin starts
 * RunAll, which prepares the car and the hand-off data and awaits RunRace for each race; RunRace
 * loads the scene, gets past the picker and team zoom, puts a RaceAutopilot on the car and polls
 * until the finish or the time limit. RunRace reports through raceFinished, which RunAll folds
 * into succeeded. The director has to outlive scene loads and keeps ownership of the car that the
 * hand-off data points to.
 */
#include "game/demo/RaceDemoDirector.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "engine/core/Application.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/InputInjector.h"
#include "engine/render/RenderSystem.h"
#include "engine/serial/AssetDatabase.h"
#include "game/audio/SoundManager.h"
#include "game/catalogue/MakeData.h"
#include "game/catalogue/VehicleBodyData.h"
#include "game/core/GameConfigData.h"
#include "game/core/PlayerData.h"
#include "game/core/TransitoryLevelData.h"
#include "game/core/VehicleDNA.h"
#include "game/demo/RaceAutopilot.h"
#include "game/demo/ShotPath.h"
#include "game/race/DifficultySelect.h"
#include "game/race/HudMotion.h"
#include "game/race/RaceController.h"
#include "game/race/RaceStart.h"
#include "game/race/RaceTeamZoom.h"
#include "game/race/VehicleControllerV2.h"
#include "game/results/CupData.h"
#include "game/results/CupStandings.h"
#include "game/results/CupStart.h"
#include "game/results/LevelData.h"
#include "game/results/RaceInfoData.h"
#include "game/vehicle/VehicleData.h"
#include "game/workshop/Team.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(RaceDemoDirector);

namespace {

constexpr const char* kRaceScene = "7_Race";
// The team zoom that the race camera plays before the lights; the demo waits as long.
constexpr float kTeamZoomSeconds = 3.0f;
// The picker is on screen this long before the demo's finger taps it.
constexpr float kPickerSeconds = 0.5f;
constexpr float kPickerTimeout = 3.0f;
// Results stay on screen this long in a window before the next race or the end.
constexpr float kResultsSeconds = 3.0f;

const char* DifficultyName(Difficulty d) {
  switch (d) {
    case Difficulty::Easy:
      return "Easy";
    case Difficulty::Medium:
      return "Medium";
    case Difficulty::Hard:
      return "Hard";
  }
  return "?";
}

std::string TeamName(const Team* team) {
  return team != nullptr ? team->Id() : std::string("(no team)");
}

}  // namespace

// The seed wraps round the three designs: seed 4 gives 4 % 3 = 1, the Pandas' Rocket. Adding or
// moving an entry changes the car that existing seeds produce.
VehicleDNA RaceDemoDirector::DemoDesign(std::uint32_t seed) {
  static const VehicleDNA kDesigns[] = {
      {.teamId = "Foxes",
       .bodyId = "Buggy",
       .wheelFrontId = "RoundWheel",
       .wheelBackId = "ChunkyWheel",
       .helmetId = "StarHelmet"},
      {.teamId = "Pandas",
       .bodyId = "Rocket",
       .wheelFrontId = "StarWheel",
       .wheelBackId = "StarWheel",
       .helmetId = "StarHelmet"},
      {.teamId = "Bunnies",
       .bodyId = "Bubble",
       .wheelFrontId = "DonutWheel",
       .wheelBackId = "DonutWheel",
       .helmetId = "StarHelmet"},
  };
  return kDesigns[seed % std::size(kDesigns)];
}

// Constructor and destructor are defined here because the header only forward-declares
// VehicleData, and unique_ptr needs the complete type to delete it.
RaceDemoDirector::RaceDemoDirector() = default;
RaceDemoDirector::~RaceDemoDirector() = default;

std::string RaceDemoDirector::FormatTime(float seconds) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f s", static_cast<double>(seconds));
  return buf;
}

void RaceDemoDirector::Say(const std::string& line) {
  report.push_back(line);
  if (output) output(line);
}

void RaceDemoDirector::Begin(const Settings& s) {
  settings = s;
  done = false;
  succeeded = false;
  report.clear();
  // Must come before the coroutine starts: RunRace loads the race scene, and this object has to
  // survive that for the routine to go on.
  engine::SceneManager::DontDestroyOnLoad(gameObject());
  // The races are heard as in the game: the sound service follows the race scene's group.
  SoundManager::Ensure();
  StartCoroutine(RunAll());
}

// Returns false for missing make data and for a car whose team or body is still null after Build;
// RunAll relies on that when it reads vehicle->body->Id() without a test.
bool RaceDemoDirector::MakePlayerVehicle() {
  auto* make = engine::AssetDatabase::Get<MakeData>("MakeData");
  if (make == nullptr) return false;
  vehicle = std::make_unique<VehicleData>();
  vehicle->SetDNA(DemoDesign(settings.seed));
  vehicle->Build(make);
  return vehicle->team != nullptr && vehicle->body != nullptr;
}

// A level named in the settings wins; otherwise the seed wraps round the unlock order: with 8
// levels, seed 10 gives index 2. The empty check also prevents a modulo by zero.
LevelData* RaceDemoDirector::PickLevel() {
  if (!settings.level.empty()) return engine::AssetDatabase::Get<LevelData>(settings.level);
  auto* config = engine::AssetDatabase::Get<GameConfigData>("GameConfigData");
  if (config == nullptr || config->SingleRaceUnlockOrder().empty()) return nullptr;
  const auto& order = config->SingleRaceUnlockOrder();
  return order[settings.seed % order.size()];
}

// Chooses as PickLevel does, by name first and then by seed, but from the cup unlock order.
CupData* RaceDemoDirector::PickCup() {
  if (!settings.cup.empty()) return engine::AssetDatabase::Get<CupData>(settings.cup);
  auto* config = engine::AssetDatabase::Get<GameConfigData>("GameConfigData");
  if (config == nullptr || config->CupUnlockOrder().empty()) return nullptr;
  const auto& order = config->CupUnlockOrder();
  return order[settings.seed % order.size()];
}

// Both ways out set done, and quit the application if asked, so a caller polling Done() also
// learns of a failed set-up.
engine::Routine RaceDemoDirector::RunAll() {
  auto* tld = engine::AssetDatabase::Get<TransitoryLevelData>("TransitoryLevelData");
  auto* config = engine::AssetDatabase::Get<GameConfigData>("GameConfigData");
  if (tld == nullptr || config == nullptr || !MakePlayerVehicle()) {
    Say("demo: the game data has no race set-up (hand-off record, configuration or vehicle)");
    done = true;
    if (settings.quitWhenDone) engine::Application::Quit();
    co_return;
  }
  tld->SetSelectedVehicle(vehicle.get());
  // True until something goes wrong: from here on it is only cleared, so one failed race fails the
  // demo.
  succeeded = true;

  if (settings.mode == Mode::Race) {
    LevelData* level = PickLevel();
    // The formula yields 1 to 3. The seed / 12 term shifts the draw every twelve seeds, so a car
    // is not tied to one difficulty: seeds 0 and 12 both drive the Foxes, but give 1 + 0 % 3 = 1
    // and 1 + 13 % 3 = 2.
    const Difficulty difficulty = settings.difficulty.value_or(
        static_cast<Difficulty>(1 + (settings.seed + settings.seed / 12) % 3));
    if (level == nullptr) {
      Say("demo: no level \"" + settings.level + "\"");
      succeeded = false;
    } else {
      tld->SetSelectedGameMode(GameMode::SingleRace);
      tld->SetIsTutorialRace(false);
      if (tld->CupStandings() != nullptr) tld->CupStandings()->ClearAll();
      tld->SetSelectedLevel(level);
      Say("race " + level->AssetKey() + ", " + DifficultyName(difficulty) + ", seed " +
          std::to_string(settings.seed) + ", player " + TeamName(vehicle->team) + " in the " +
          vehicle->body->Id());
      co_await RunRace(level, difficulty, 1);
      succeeded = succeeded && raceFinished;
    }
  } else {
    CupData* cup = PickCup();
    CupStandings* standings = tld->CupStandings();
    if (cup == nullptr || standings == nullptr || !StartCup(cup, *tld, *config, *standings)) {
      Say("demo: no cup \"" + settings.cup + "\" to start");
      succeeded = false;
    } else {
      Say("cup " + cup->CupName() + ", " + std::to_string(cup->LevelCount()) +
          " races at Hard, seed " + std::to_string(settings.seed) + ", player " +
          TeamName(vehicle->team) + " in the " + vehicle->body->Id());
      // The counter only numbers the reports; the standings decide when the cup is over, and the
      // level is read from them afresh each time. A null level ends the loop too, because RunRace
      // then leaves raceFinished false.
      for (int race = 1; standings->IsCupInProgress(); ++race) {
        LevelData* level = standings->CurrLevel();
        co_await RunRace(level, Difficulty::Hard, race);
        if (!raceFinished) {
          succeeded = false;
          break;
        }
        // The race scene's results controller has recorded the race in the standings.
        PrintStandings(*standings);
      }
      // A lost cup still counts as a success: succeeded tells whether the races were run to the
      // end, not who won.
      if (succeeded)
        Say(std::string("cup ") + (standings->DidPlayerWin() ? "won" : "not won") + " by " +
            TeamName(vehicle->team));
    }
  }

  if (!settings.screenshot.empty()) {
    if (auto* rs = engine::RenderSystem::instance()) rs->RequestScreenshot(settings.screenshot);
    // The picture is only requested above; this frame gives the renderer time to take it before
    // Quit can stop the program.
    co_await engine::NextFrame();
  }
  done = true;
  if (settings.quitWhenDone) engine::Application::Quit();
}

// Plays one race from scene load to clean-up. raceFinished is cleared first and set only once the
// race has ended, so each early co_return reads as a failed race.
engine::Routine RaceDemoDirector::RunRace(LevelData* level, Difficulty difficulty, int number) {
  raceFinished = false;
  auto* raceInfo = engine::AssetDatabase::Get<RaceInfoData>("RaceInfoData");
  if (raceInfo == nullptr || level == nullptr) co_return;
  engine::SceneManager::LoadScene(kRaceScene);
  co_await engine::NextFrame();
  co_await engine::Seconds(0.1f);
  auto* race = engine::FindObjectOfType<RaceController>();
  if (race == nullptr || race->Level() == nullptr) {
    Say("demo: the race scene did not build the level " + level->AssetKey());
    co_return;
  }
  // Names the picture after the moment and the race: "flip" in race 2 with "out/shot.png" goes to
  // "out/shot-flip2.png".
  auto shoot = [this, number](const std::string& what) {
    if (settings.screenshot.empty()) return;
    const std::string path = ShotPath(settings.screenshot, "-" + what + std::to_string(number));
    if (auto* rs = engine::RenderSystem::instance()) rs->RequestScreenshot(path);
  };
  // The difficulty as a child picks it: a tap on its button (a cup picks Hard by itself).
  if (auto* picker = engine::FindObjectOfType<DifficultySelect>()) {
    // Held as a Ref because the picker may disappear during the waits below; a null handle there
    // means it has gone.
    engine::Ref<DifficultySelect> pick(picker);
    // Difficulty values count from 1 and the buttons from 0, so 3 maps to index 2. A value of 0
    // would wrap to the largest size_t and fail the size test that follows.
    const auto i = static_cast<std::size_t>(difficulty) - 1;
    if (!picker->IsChosen() && i < picker->difficultyButtons.size() &&
        picker->difficultyButtons[i] != nullptr) {
      co_await engine::SecondsRealtime(kPickerSeconds);
      shoot("picker");
      co_await engine::NextFrame();
      engine::InputInjector::Tap(hud::ScreenPoint(picker->difficultyButtons[i]->transform()));
    }
    const float askedAt = engine::Time::unscaledTime();
    // Named, not a temporary: a temporary lambda holding a handle inside co_await is destroyed
    // twice by this compiler.
    auto chosen = [&pick, askedAt] {
      return pick.get() == nullptr || pick->IsChosen() ||
             engine::Time::unscaledTime() - askedAt > kPickerTimeout;
    };
    co_await engine::Until(chosen);
    // A tap that missed (a window resized under it) must not stall the demo.
    if (pick.get() != nullptr && !pick->IsChosen()) pick->Select(difficulty);
    co_await engine::Until([race] { return race->PlayerVehicle() != nullptr; });
  } else {
    raceInfo->SetDifficulty(difficulty);
    if (auto* start = engine::FindObjectOfType<RaceStart>()) start->StartRace();
  }
  engine::Ref<VehicleControllerV2> player = race->PlayerVehicle();
  if (player.get() == nullptr) {
    Say("demo: the player's car was not built");
    co_return;
  }
  // The autopilot sits on the car's own object. Should it be gone by the end of the race, the
  // report below prints zeros for its counts.
  engine::Ref<RaceAutopilot> pilot = player->gameObject()->AddComponent<RaceAutopilot>();
  pilot->Attach(player.get(), race, raceInfo);
  // The scene's team zoom leads to the lights; a scene without one gets the zoom's time.
  if (engine::FindObjectOfType<RaceTeamZoom>() == nullptr) {
    co_await engine::Seconds(kTeamZoomSeconds);
    raceInfo->TeamZoomFinished();
  }
  co_await engine::Until([raceInfo] { return raceInfo->IsRaceInProgress(); });
  shoot("start");

  // Pictures of the moments worth looking at: a flip in the air, a banana hit, the race under way.
  const bool shots = !settings.screenshot.empty();
  // Each flag means the picture is done; without a screenshot path all three start as true, which
  // skips their tests.
  bool flipShot = !shots, hitShot = !shots, raceShot = !shots;
  float hitAt = -1.0f;
  float nextTimedShot = settings.shotEvery;
  const float limit = settings.maxRaceSeconds;
  // Serves as a per-poll hook as well as a condition: it requests the pictures on the way. The
  // locals captured by reference live in the coroutine's frame, so they stay valid across the
  // wait.
  co_await engine::Until([&, raceInfo] {
    VehicleControllerV2* me = player.get();
    // A picture every few seconds of race time, to look along a whole track.
    if (shots && settings.shotEvery > 0.0f && raceInfo->RaceTime() >= nextTimedShot) {
      char at[16];
      std::snprintf(at, sizeof at, "-t%03d-", static_cast<int>(nextTimedShot));
      if (auto* rs = engine::RenderSystem::instance())
        rs->RequestScreenshot(ShotPath(settings.screenshot, at + std::to_string(number)));
      // Steps from the planned time, not the current one, so a late poll does not shift later
      // pictures: 10, 20, 30.
      nextTimedShot += settings.shotEvery;
    }
    if (!flipShot && me != nullptr && me->FlipCount >= 1 && !me->IsGrounded()) {
      flipShot = true;
      shoot("flip");
    }
    if (!hitShot && race->BananaHits() > 0) {
      if (hitAt < 0.0f) hitAt = engine::Time::unscaledTime();
      // On the poll that first sees a hit the difference is 0, so the picture follows over a
      // quarter of a real second later.
      if (engine::Time::unscaledTime() - hitAt > 0.25f) {
        hitShot = true;
        shoot("hit");
      }
    }
    if (!raceShot && raceInfo->RaceTime() > 12.0f) {
      raceShot = true;
      shoot("race");
    }
    return raceInfo->RaceHasEnded() || raceInfo->RaceTime() > limit;
  });
  if (!raceInfo->RaceHasEnded()) {
    Say("race " + std::to_string(number) + " (" + level->AssetKey() +
        "): the player did not finish in " + FormatTime(limit));
    co_return;
  }
  raceFinished = true;
  const int raceHits = race->BananaHits();
  Say("race " + std::to_string(number) + ": " + level->AssetKey() + " at " +
      DifficultyName(difficulty) + " - jumps " + std::to_string(pilot.get() ? pilot->Jumps() : 0) +
      ", flips landed " + std::to_string(pilot.get() ? pilot->FlipsLanded() : 0) +
      ", banana skins picked " + std::to_string(pilot.get() ? pilot->BananasCollected() : 0) +
      ", thrown " + std::to_string(pilot.get() ? pilot->Throws() : 0) + ", hits " +
      std::to_string(raceHits));
  PrintResults(raceInfo->Results(), raceInfo->PlayerResult());
  co_await engine::SecondsRealtime(engine::Application::isHeadless() ? 0.0f : kResultsSeconds);
  // Comes last because the report above still reads the race, the autopilot and the results.
  raceInfo->StartCleanUp();
}

// Sorts a copy by position. stable_sort keeps entries with equal positions in the order they came,
// so the text stays repeatable.
void RaceDemoDirector::PrintResults(const std::vector<RaceResult>& results,
                                    const RaceResult& player) {
  std::vector<RaceResult> sorted = results;
  std::stable_sort(sorted.begin(), sorted.end(), [](const RaceResult& a, const RaceResult& b) {
    return a.HighestPosition < b.HighestPosition;
  });
  for (const RaceResult& r : sorted) {
    char line[160];
    // Names are padded to 8 characters and times to 9 to line up the columns; snprintf cuts the
    // line at 159 characters.
    std::snprintf(line, sizeof line, "  %d. %-8s %9s  stars %d  coins %d%s", r.HighestPosition,
                  TeamName(r.Team).c_str(), FormatTime(r.FastestTime).c_str(), r.StarCount,
                  r.CoinsCollected, r.Team == player.Team ? "  (player)" : "");
    Say(line);
  }
}

void RaceDemoDirector::PrintStandings(const CupStandings& standings) {
  const CupStandings::Standings current = standings.GetCurrentStandings();
  std::vector<std::pair<const Team*, CupStanding>> rows(current.begin(), current.end());
  std::sort(rows.begin(), rows.end(),
            [](const auto& a, const auto& b) { return a.second.Place < b.second.Place; });
  Say("  standings after race " + std::to_string(standings.CurrLevelIndex()) + ":");
  for (const auto& [team, standing] : rows) {
    char line[128];
    std::snprintf(line, sizeof line, "    %d. %-8s %3d points%s", standing.Place,
                  TeamName(team).c_str(), standing.Points,
                  team == standings.PlayerTeam() ? "  (player)" : "");
    Say(line);
  }
}

}  // namespace zk
