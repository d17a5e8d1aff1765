/*
 * Checks the controller that changes scenes: it runs one change at a time, may put a loading scene
 * in front, waits for the finish handlers and keeps or releases the track's assets. The fixture
 * writes a tiny set of scenes, levels and templates to a temporary folder, so no shipped content
 * is needed. Each test asks for a change and then steps frames until it is over, as a change
 * advances only while frames run. The order of loaded scenes is recorded through the engine's own
 * event and compared at the end.
 */
#include "game/scenes/SceneController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/serial/AssetDatabase.h"
#include "game/core/TransitoryLevelData.h"
#include "game/results/LevelData.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDir.h"

namespace {

using zk::SceneController;
using zk::SceneName;

// A finish handler that takes a known number of frames. It logs when it begins and when it ends,
// so two entries mean it ran to completion once. The log is written after each wait and must
// outlive the routine.
engine::Routine WaitFrames(int frames, std::vector<std::string>* log) {
  log->push_back("finish-begin@" + std::to_string(engine::Time::frameCount()));
  for (int i = 0; i < frames; ++i) co_await engine::NextFrame();
  log->push_back("finish-end@" + std::to_string(engine::Time::frameCount()));
}

class SceneControllerTest : public testing_support::EngineTest {
 protected:
  // The files are written in the constructor because the engine reads `assetsDir` when `SetUp`
  // starts it. Each scene has a single marker object. "Lost" names a template that is not written,
  // which gives the failing load its cause.
  SceneControllerTest() {
    for (const char* s : {"0_Loading", "0_LoadingCup", "1_SplashScene", "2_GarageScene",
                          "6_LevelSelect", "7_Race", "8_ModeSelect"})
      dir.Write(std::string("scenes/") + s + ".json",
                std::string(R"({"objects": [{"name": ")") + s + R"(-marker"}]})");
    dir.Write("data/TransitoryLevelData/TransitoryLevelData.json", "{}");
    dir.Write("data/NormalLevelData/Track1.json", R"({"assetTemplate": "Track1Art"})");
    dir.Write("data/NormalLevelData/Lost.json", R"({"assetTemplate": "NoSuchArt"})");
    dir.Write("templates/Track1Art.json", R"({"name": "Track1"})");
    assetsDir = dir.path();
  }

  void SetUp() override {
    EngineTest::SetUp();
    tld = engine::AssetDatabase::Get<zk::TransitoryLevelData>("TransitoryLevelData");
    sc = SceneController::Instance();
    ASSERT_NE(sc, nullptr);
    sc->transitoryLevelData = tld;
    // Registered with the fixture as owner, so `TearDown` can remove it by the same key before the
    // engine is closed.
    engine::SceneManager::sceneLoaded.Add(
        this, [this](engine::Scene* s, engine::LoadSceneMode) { loads.push_back(s->name()); });
  }
  void TearDown() override {
    engine::SceneManager::sceneLoaded.Remove(this);
    EngineTest::TearDown();
  }

  // Steps frames until the change is over (bounded so a stuck change fails the test).
  int FinishChange() {
    // Counts the frames stepped, at most 200, and returns that number. When no change is running
    // it returns 0 at once.
    int n = 0;
    while (sc->IsLoading() && n < 200) {
      Frames(1);
      ++n;
    }
    EXPECT_FALSE(sc->IsLoading());
    return n;
  }
  std::string Active() const { return engine::SceneManager::GetActiveScene()->name(); }

  testing_support::TempDir dir;
  zk::TransitoryLevelData* tld = nullptr;
  SceneController* sc = nullptr;
  std::vector<std::string> loads;
  std::vector<std::string> log;
};

TEST_F(SceneControllerTest, ASecondChangeWhileOneRunsIsRefused) {
  EXPECT_TRUE(sc->LoadScene(SceneName::Garage, false));
  EXPECT_TRUE(sc->IsLoading());
  // The refused request must leave no trace: the list of loads below holds the garage alone, so it
  // was not queued for later either.
  EXPECT_FALSE(sc->LoadScene(SceneName::ModeSelect, false));
  FinishChange();
  EXPECT_EQ(Active(), "2_GarageScene");
  EXPECT_EQ(loads, (std::vector<std::string>{"2_GarageScene"}));
  // 42 is not a scene in the table. The request is refused and must not leave the controller
  // marked as loading, which would block each later change.
  EXPECT_FALSE(sc->LoadScene(static_cast<SceneName>(42), false));
  EXPECT_FALSE(sc->IsLoading());
}

TEST_F(SceneControllerTest, TheLoadingSceneStaysInFrontUntilEveryFinishHandlerIsDone) {
  // The handler takes three frames, and the loading scene has to stay active for at least that
  // long.
  sc->SceneLoadFinished.Add(
      this, [this](engine::Component*, const zk::EventArgs&) { return WaitFrames(3, &log); });
  std::vector<std::string> seenActive;
  ASSERT_TRUE(sc->LoadScene(SceneName::Garage, true));
  for (int i = 0; i < 200 && sc->IsLoading(); ++i) {
    Frames(1);
    seenActive.push_back(Active());
  }
  EXPECT_EQ(loads, (std::vector<std::string>{"0_Loading", "2_GarageScene"}));
  ASSERT_EQ(log.size(), 2u);
  // The garage was not shown while the handler ran.
  int loadingFrames = 0;
  for (auto& s : seenActive) loadingFrames += s == "0_Loading";
  EXPECT_GE(loadingFrames, 3);
  EXPECT_EQ(Active(), "2_GarageScene");
  EXPECT_GT(sc->loadingDuration, 0.0f);
  // The controller's record must point to the scene now active, and the loading scene must have
  // had a handle of its own.
  EXPECT_EQ(sc->sceneInstance, engine::SceneManager::GetActiveScene()->handle());
  EXPECT_NE(sc->loadingScene, 0);
  EXPECT_NE(sc->loadingScene, sc->sceneInstance);
}

TEST_F(SceneControllerTest, WithoutALoadingScreenTheFinishEventIsNotRaised) {
  // The handler logs as soon as it starts, so an empty log proves that the event was not raised at
  // all.
  sc->SceneLoadFinished.Add(
      this, [this](engine::Component*, const zk::EventArgs&) { return WaitFrames(1, &log); });
  ASSERT_TRUE(sc->LoadScene(SceneName::ModeSelect, false));
  FinishChange();
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(Active(), "8_ModeSelect");
}

TEST_F(SceneControllerTest, FromTheLoadingSceneItselfNoSecondLoadingSceneIsLoaded) {
  engine::SceneManager::LoadScene("0_Loading");
  Frames(1);
  // Forgets the load made just above, so the list shows only what the controller's own change
  // loads.
  loads.clear();
  ASSERT_TRUE(sc->LoadScene(SceneName::Splash, true, SceneName::Loading));
  FinishChange();
  EXPECT_EQ(loads, (std::vector<std::string>{"1_SplashScene"}));
}

TEST_F(SceneControllerTest, ScenesLoadedByTheEngineAreAnnouncedAgain) {
  std::vector<std::string> announced;
  sc->SceneLoaded.Add(
      this, [&](engine::Scene* s, engine::LoadSceneMode) { announced.push_back(s->name()); });
  engine::SceneManager::LoadScene("6_LevelSelect");
  Frames(1);
  EXPECT_EQ(announced, (std::vector<std::string>{"6_LevelSelect"}));
  // The listener writes to a local vector, so it has to go before the test ends.
  sc->SceneLoaded.Remove(this);
}

TEST_F(SceneControllerTest, TheTrackIsKeptForTheSameRaceAndReleasedOtherwise) {
  tld->SetSelectedLevel(engine::AssetDatabase::Get<zk::LevelData>("Track1"));
  ASSERT_TRUE(sc->LoadScene(SceneName::Race, true));
  FinishChange();
  // The track is kept under the name of its template, "Track1Art", and not under that of the
  // level.
  ASSERT_EQ(sc->assets.count("Track1Art"), 1u);
  EXPECT_TRUE(sc->assets["Track1Art"].IsLoaded());
  EXPECT_TRUE(engine::AssetDatabase::IsTemplateLoaded("Track1Art"));

  // The same race again: the track stays loaded throughout.
  ASSERT_TRUE(sc->LoadScene(SceneName::Race, true));
  bool droppedOnTheWay = false;
  for (int i = 0; i < 200 && sc->IsLoading(); ++i) {
    Frames(1);
    // Looked at on each frame, because a track released and loaded again on the way would look the
    // same at the end. Both the controller's handle and the database must keep it.
    droppedOnTheWay = droppedOnTheWay || !engine::AssetDatabase::IsTemplateLoaded("Track1Art") ||
                      !sc->assets["Track1Art"].IsLoaded();
  }
  EXPECT_FALSE(droppedOnTheWay);

  // Anywhere else: released.
  ASSERT_TRUE(sc->LoadScene(SceneName::LevelSelect, true));
  FinishChange();
  EXPECT_TRUE(sc->assets.empty());
  EXPECT_FALSE(engine::AssetDatabase::IsTemplateLoaded("Track1Art"));
}

TEST_F(SceneControllerTest, AFailedTrackLoadIsTriedAgainNextTime) {
  tld->SetSelectedLevel(engine::AssetDatabase::Get<zk::LevelData>("Lost"));
  ASSERT_TRUE(sc->LoadScene(SceneName::Race, false));
  FinishChange();
  EXPECT_EQ(Active(), "7_Race");  // the change goes on
  ASSERT_EQ(sc->assets.count("NoSuchArt"), 1u);
  EXPECT_TRUE(sc->assets["NoSuchArt"].IsFailed());
  ASSERT_TRUE(sc->LoadScene(SceneName::Race, false));
  bool triedAgain = false;
  for (int i = 0; i < 200 && sc->IsLoading(); ++i) {
    Frames(1);
    // The load fails again, so the end state equals the one before. Only the loading state seen in
    // between shows that the failure was not simply remembered.
    triedAgain = triedAgain || sc->assets["NoSuchArt"].IsLoading();
  }
  EXPECT_TRUE(triedAgain);
  EXPECT_TRUE(sc->assets["NoSuchArt"].IsFailed());
}

TEST_F(SceneControllerTest, SceneNamesAndAnalyticsNames) {
  EXPECT_EQ(SceneController::GetSceneName(SceneName::HelmetSelect), "4.5_HelmetScene");
  EXPECT_EQ(SceneController::GetSceneName(std::string("9_CupSelect")), SceneName::CupSelect);
  // The preloader has a scene file but no entry in the table, so looking it up gives an empty
  // result.
  EXPECT_FALSE(SceneController::GetSceneName(std::string("0_AppPreloader")).has_value());
  EXPECT_EQ(SceneController::GetSceneAnalyticsName(SceneName::HelmetSelect),
            (std::pair<std::string, std::string>{"make", "make:helmet"}));
}

}  // namespace
