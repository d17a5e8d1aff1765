/*
 * Checks how scenes are loaded, held back, stacked and unloaded, using small scene files written
 * to a temporary folder. Requests take effect as frames pass, so the tests ask for a scene,
 * advance some frames and then look at which objects exist. A listener on the load event notes
 * each scene's name and mode, which shows the order of loads and that failed ones are not
 * announced. The last test compares the rhythm of fixed steps across several entries into the same
 * scene.
 */
#include "engine/core/SceneManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "tests/engine/serial/TestTypes.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDir.h"

namespace {

using serial_test::Probe;

class SceneManagerTest : public testing_support::EngineTest {
 protected:
  // The files are written and assetsDir is set in the constructor, which runs before SetUp starts
  // the engine.
  SceneManagerTest() {
    dir.Write(
        "scenes/Menu.json",
        R"({"objects": [{"name": "MenuThing", "components": [{"type": "Probe", "count": 1}]}]})");
    dir.Write(
        "scenes/Race.json",
        R"({"objects": [{"name": "RaceThing", "components": [{"type": "Probe", "count": 2}]}]})");
    dir.Write("scenes/Hud.json", R"({"objects": [{"name": "HudThing"}]})");
    // Cut off inside the array, so that parsing fails.
    dir.Write("scenes/Broken.json", R"({"objects": [)");
    assetsDir = dir.path();
  }
  void SetUp() override {
    EngineTest::SetUp();
    engine::SceneManager::sceneLoaded.Add(this, [this](engine::Scene* s, engine::LoadSceneMode m) {
      loads.push_back(s->name() + (m == engine::LoadSceneMode::Single ? ":single" : ":additive"));
    });
  }
  void TearDown() override {
    // The event is static and outlives the fixture. The lambda holds this, so leaving it
    // subscribed would let a later load call into a destroyed object.
    engine::SceneManager::sceneLoaded.Remove(this);
    EngineTest::TearDown();
  }
  testing_support::TempDir dir;
  std::vector<std::string> loads;
};

TEST_F(SceneManagerTest, LoadSceneHappensAtTheEndOfTheFrame) {
  engine::SceneManager::LoadScene("Menu");
  EXPECT_EQ(engine::GameObject::Find("MenuThing"), nullptr);
  Frames(1);
  ASSERT_NE(engine::GameObject::Find("MenuThing"), nullptr);
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "Menu");
  EXPECT_EQ(loads, (std::vector<std::string>{"Menu:single"}));
  auto* probe = engine::FindObjectOfType<Probe>();
  EXPECT_TRUE(probe->awakeCalled());
  // Awake has run by the end of the loading frame; Start is expected after one more.
  Frames(1);
  EXPECT_TRUE(probe->startCalled());
}

// While activation is refused, progress stays at 0.9 however many frames pass, and the old scene
// remains in place. Once it is allowed, a single frame completes the swap.
TEST_F(SceneManagerTest, HeldBackLoadWaitsAtNinetyPercent) {
  engine::SceneManager::LoadScene("Menu");
  Frames(1);
  auto op = engine::SceneManager::LoadSceneAsync("Race");
  op->SetAllowSceneActivation(false);
  Frames(5);
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_NE(engine::GameObject::Find("MenuThing"), nullptr);
  EXPECT_EQ(engine::GameObject::Find("RaceThing"), nullptr);
  EXPECT_TRUE(engine::SceneManager::IsLoading());
  op->SetAllowSceneActivation(true);
  Frames(1);
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(engine::GameObject::Find("MenuThing"), nullptr);
  EXPECT_NE(engine::GameObject::Find("RaceThing"), nullptr);
  EXPECT_EQ(loads, (std::vector<std::string>{"Menu:single", "Race:single"}));
}

// Loads finish in the order they were requested, so holding Menu back also blocks Hud. After the
// release both complete within one frame, and the additive Hud does not take over as the active
// scene.
TEST_F(SceneManagerTest, LoadsBehindAHeldLoadWaitTheirTurn) {
  auto held = engine::SceneManager::LoadSceneAsync("Menu");
  held->SetAllowSceneActivation(false);
  auto next = engine::SceneManager::LoadSceneAsync("Hud", engine::LoadSceneMode::Additive);
  Frames(3);
  EXPECT_FALSE(next->isDone());
  held->SetAllowSceneActivation(true);
  Frames(1);
  EXPECT_TRUE(held->isDone());
  EXPECT_TRUE(next->isDone());
  EXPECT_EQ(engine::SceneManager::sceneCount(), 2);
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "Menu");
}

TEST_F(SceneManagerTest, KeptObjectsSurviveSingleLoads) {
  engine::SceneManager::LoadScene("Menu");
  Frames(1);
  auto* keeper = engine::GameObject::Create("Keeper");
  auto* keptProbe = keeper->AddComponent<Probe>();
  engine::SceneManager::DontDestroyOnLoad(keeper);
  // Held as a Ref because the load destroys this object, and a raw pointer could not be checked
  // afterwards.
  engine::Ref<engine::GameObject> menuThing(engine::GameObject::Find("MenuThing"));
  engine::SceneManager::LoadScene("Race");
  Frames(1);
  EXPECT_FALSE(menuThing);
  ASSERT_NE(engine::GameObject::Find("Keeper"), nullptr);
  // The kept scene comes first in searches.
  auto probes = engine::FindObjectsOfType<Probe>();
  ASSERT_EQ(probes.size(), 2u);
  EXPECT_EQ(probes[0], keptProbe);
  EXPECT_EQ(keeper->scene(), engine::SceneManager::dontDestroyOnLoadScene());
  // The scene that holds kept objects is not included in this count.
  EXPECT_EQ(engine::SceneManager::sceneCount(), 1);
}

TEST_F(SceneManagerTest, AdditiveScenesAndUnload) {
  engine::SceneManager::LoadScene("Menu");
  // Both requests are made before any frame passes. The single load goes first and the additive
  // one joins it, giving two scenes.
  engine::SceneManager::LoadScene("Hud", engine::LoadSceneMode::Additive);
  Frames(1);
  EXPECT_EQ(engine::SceneManager::sceneCount(), 2);
  auto op = engine::SceneManager::UnloadSceneAsync(engine::SceneManager::GetSceneByName("Hud"));
  Frames(1);
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(engine::SceneManager::sceneCount(), 1);
  EXPECT_EQ(engine::GameObject::Find("HudThing"), nullptr);
}

TEST_F(SceneManagerTest, MissingOrBrokenScenesFailQuietlyWithAnError) {
  auto missing = engine::SceneManager::LoadSceneAsync("Nowhere");
  auto broken = engine::SceneManager::LoadSceneAsync("Broken");
  // Joined to the scenes folder this path would lead back to the existing Menu file, so the
  // failure comes from the name and not from a missing file.
  auto traversal = engine::SceneManager::LoadSceneAsync("../scenes/Menu");
  Frames(1);
  EXPECT_TRUE(missing->isDone());
  // A failed load counts as done as well, so code that waits for isDone does not wait forever.
  EXPECT_TRUE(missing->failed());
  EXPECT_TRUE(broken->failed());
  EXPECT_TRUE(traversal->failed());
  // One error for each failed request, in the order they were made.
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_NE(errors[0].find("Nowhere"), std::string::npos);
  EXPECT_NE(errors[1].find("not valid JSON"), std::string::npos);
  EXPECT_TRUE(loads.empty());
}

struct FixedStepCounter : engine::Component {
  int steps = 0;
  void FixedUpdate() override { ++steps; }
};

// Frames at 60 a second against physics at 50: which frames of a scene run a fixed step must
// not depend on the frame the scene arrived in, or a race plays out differently when entered
// a frame later.
class SceneEntryPhaseTest : public SceneManagerTest {
 protected:
  SceneEntryPhaseTest() { frameTime = 1.0f / 60.0f; }
};

// Each round stays in Menu a different number of frames before entering Race, then records how
// many fixed steps each of 12 frames runs. At 1/60 s a frame, six frames make 0.1 s, or five steps
// of 0.02 s, so the rhythm repeats every six frames and the record holds two full rounds of it.
TEST_F(SceneEntryPhaseTest, ASceneRunsItsFixedStepsOnTheSameFramesWhenEverItIsEntered) {
  std::vector<std::vector<int>> patterns;
  for (int late = 0; late < 6; ++late) {
    SCOPED_TRACE(late);
    engine::SceneManager::LoadScene("Menu");
    Frames(1 + late);
    engine::SceneManager::LoadScene("Race");
    Frames(1);
    // Created once Race has arrived, so it counts steps of that scene alone.
    auto* counter = engine::GameObject::Create("counter")->AddComponent<FixedStepCounter>();
    std::vector<int> pattern;
    for (int f = 0; f < 12; ++f) {
      const int before = counter->steps;
      Frames(1);
      pattern.push_back(counter->steps - before);
    }
    // Fixed time may trail game time by no more than about one step after the scene change.
    EXPECT_NEAR(engine::Time::time() - engine::Time::fixedTime(), 0.0f, 0.02f);
    patterns.push_back(pattern);
  }
  for (std::size_t i = 1; i < patterns.size(); ++i) EXPECT_EQ(patterns[i], patterns[0]) << i;
}

}  // namespace
