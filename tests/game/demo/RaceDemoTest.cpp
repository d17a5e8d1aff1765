/*
 * Plays whole races without drawing and compares the director's text report with stored files. Run
 * restarts the engine with a given seed, lets a RaceDemoDirector drive until it is done and joins
 * its report lines; ExpectGolden then compares or rewrites the stored text. Because the reports
 * are compared exactly, a change in the simulation that alters a reported result shows up here. A
 * failing level name and the naming of screenshot files are tested separately.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/serial/AssetDatabase.h"
#include "game/core/TransitoryLevelData.h"
#include "game/demo/RaceDemoDirector.h"
#include "game/demo/ShotPath.h"
#include "game/results/CupStandings.h"
#include "tests/support/EngineFixture.h"

namespace {

// Whole races driven by the autopilot, as the headless demo runs them.
class RaceDemoTest : public testing_support::EngineTest {
 protected:
  // Set in the constructor because the test framework calls SetUp, which starts the engine, right
  // after it.
  RaceDemoTest() {
    assetsDir = ZK_ASSETS_DIR;
    generatedDir = ZK_GENERATED_DIR;
    drawHeadless = false;
    frameTime = 1.0f / 60.0f;  // the app's headless frame
  }

  // The framework's own SetUp has already started an engine, so that one is shut down first and a
  // new one started with the race's seed. Each call thus begins from a fresh engine, which lets
  // one test run the same race twice.
  std::string Run(zk::RaceDemoDirector::Settings s) {
    engine::Application::Shutdown();
    seed = s.seed;
    EngineTest::SetUp();
    EXPECT_TRUE(initialised);
    // The loop below does the stepping and the report is read afterwards, so the demo must not end
    // the application itself.
    s.quitWhenDone = false;
    auto* director = engine::GameObject::Create("RaceDemo")->AddComponent<zk::RaceDemoDirector>();
    director->Begin(s);
    // The limit keeps a race that never finishes from hanging the test: 100000 frames of 1/60 s
    // are about 1667 s of game time, nearly 28 minutes.
    for (int i = 0; i < 100000 && !director->Done(); ++i) engine::Application::Step();
    EXPECT_TRUE(director->Done());
    EXPECT_TRUE(director->Succeeded());
    std::string text;
    for (const auto& line : director->Report()) text += line + "\n";
    return text;
  }

  // Compares with the stored text; ZK_UPDATE_GOLDEN=1 rewrites it after a deliberate change.
  static void ExpectGolden(const std::string& text, const std::string& name) {
    std::string path = ZK_TEST_DATA_DIR;
    path.append("/golden/").append(name);
    // Just the first character is looked at, so "1" rewrites the file while "0" or an empty value
    // does not. In rewrite mode nothing is compared.
    if (const char* update = std::getenv("ZK_UPDATE_GOLDEN"); update && *update == '1') {
      std::ofstream(path, std::ios::binary) << text;
      return;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path << " is missing; run with ZK_UPDATE_GOLDEN=1 to write it";
    std::stringstream stored;
    stored << in.rdbuf();
    EXPECT_EQ(text, stored.str()) << "the race no longer replays as recorded in " << path;
  }
};

TEST_F(RaceDemoTest, ARaceFromASeedReplaysToTheRecordedResults) {
  zk::RaceDemoDirector::Settings s;
  s.seed = 3;
  s.difficulty = zk::Difficulty::Hard;
  const std::string first = Run(s);
  EXPECT_NE(first.find("(player)"), std::string::npos) << first;
  // Asks for a count that does not start with 0: "hits 12" matches, "hits 0" does not. This keeps
  // a race without any action from becoming the recorded one.
  EXPECT_TRUE(std::regex_search(first, std::regex("hits [1-9]")))
      << "the autopilot threw and hit: " << first;
  EXPECT_TRUE(std::regex_search(first, std::regex("flips landed [1-9]"))) << first;
  // The second run follows a full restart, so state left behind by the first race would show as a
  // difference.
  EXPECT_EQ(Run(s), first) << "the same seed races the same race";
  ExpectGolden(first, "race_seed3_hard.txt");
}

TEST_F(RaceDemoTest, ACupRacesEveryLevelAndPrintsTheStandingsAfterEach) {
  zk::RaceDemoDirector::Settings s;
  s.mode = zk::RaceDemoDirector::Mode::Cup;
  s.seed = 5;
  s.cup = "SunnyCup";
  const std::string text = Run(s);
  // Run leaves the engine up, so the standings can still be fetched after the cup has ended.
  auto* standings = engine::AssetDatabase::Get<zk::CupStandings>("CupStandings");
  ASSERT_NE(standings, nullptr);
  EXPECT_TRUE(standings->HasCupFinished());
  int afterRace = 0;
  // Each search starts one character past the last match, so every heading is counted once. The
  // total must equal the number of level results.
  for (std::size_t at = text.find("standings after race"); at != std::string::npos;
       at = text.find("standings after race", at + 1))
    ++afterRace;
  EXPECT_EQ(afterRace, static_cast<int>(standings->LevelResults().size()));
  EXPECT_NE(text.find("cup "), std::string::npos);
  ExpectGolden(text, "cup_seed5_sunny.txt");
}

TEST_F(RaceDemoTest, AnUnknownLevelEndsTheDemoAsFailedWithoutRacing) {
  // Done by hand because Run expects the demo to succeed.
  engine::Application::Shutdown();
  EngineTest::SetUp();
  auto* director = engine::GameObject::Create("RaceDemo")->AddComponent<zk::RaceDemoDirector>();
  zk::RaceDemoDirector::Settings s;
  s.level = "NoSuchLevel";
  s.quitWhenDone = false;
  director->Begin(s);
  for (int i = 0; i < 100 && !director->Done(); ++i) engine::Application::Step();
  EXPECT_TRUE(director->Done());
  EXPECT_FALSE(director->Succeeded());
  // Has to stop the test on an empty report, as back() on an empty list is undefined.
  ASSERT_FALSE(director->Report().empty());
  EXPECT_NE(director->Report().back().find("NoSuchLevel"), std::string::npos);
}

// The moment's name goes before the extension of the file's own name, never into a folder's.
TEST(ShotPath, TheSuffixGoesIntoTheLastPathComponentOnly) {
  // A dot in a folder name is no extension, a leading dot as in ".hidden" does not start one, and
  // with several dots the last one counts.
  const std::pair<const char*, const char*> cases[] = {
      {"out/shot.png", "out/shot-flip1.png"},
      {"dir/shots.v1/final", "dir/shots.v1/final-flip1"},
      {"dir/shots.v1/final.png", "dir/shots.v1/final-flip1.png"},
      {"shot", "shot-flip1"},
      {"dir.d/.hidden", "dir.d/.hidden-flip1"},
      {"a.b.png", "a.b-flip1.png"},
  };
  for (const auto& [file, expected] : cases) EXPECT_EQ(zk::ShotPath(file, "-flip1"), expected);
}

}  // namespace
