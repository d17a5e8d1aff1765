/*
 * Starts the game's first scene and checks which long-lived services come up, in what order, and
 * that scene changes leave them in place. BootTest builds small scenes from JSON text, so a test
 * decides exactly what stands beside the Boot component. FirstSceneTest initialises the
 * application on the real asset folders, with a temporary folder for private data, and loads the
 * shipped scene by name. Both then look at the root objects of the kept scene and at the services'
 * static state. A save or asset that a service should pick up has to be there before the scene is
 * built or loaded, because DataManager loads as it wakes.
 */
#include "game/core/Boot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/serial/AssetDatabase.h"
#include "engine/serial/SceneFile.h"
#include "game/audio/SoundManager.h"
#include "game/catalogue/SeasonalEventManager.h"
#include "game/core/DataManager.h"
#include "game/core/LocalFileManager.h"
#include "game/core/PlayerData.h"
#include "game/localisation/Localiser.h"
#include "game/scenes/SceneController.h"
#include "game/services/AdManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/RemoteConfigManager.h"
#include "game/services/WebViewManager.h"
#include "game/ui/IdleTimer.h"
#include "tests/game/core/SaveTestUtil.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDir.h"

namespace {

// The names come in root order, which the order checks below depend on, so they must not be sorted
// here.
std::vector<std::string> KeptRootNames() {
  std::vector<std::string> names;
  for (engine::GameObject* go :
       engine::SceneManager::dontDestroyOnLoadScene()->GetRootGameObjects())
    names.push_back(go->name());
  return names;
}

// Asks exists() and not Instance(): Instance() creates a DataManager when there is none, which
// would hide a service that Boot failed to bring up.
bool AllEightExist() {
  return zk::DataManager::exists() && zk::SeasonalEventManager::exists() &&
         zk::RemoteConfigManager::exists() && zk::AnalyticsManager::exists() &&
         zk::AdManager::exists() && zk::SoundManager::exists() && zk::SceneController::exists() &&
         zk::Localiser::exists();
}

class BootTest : public testing_support::EngineTest {
 protected:
  // A failed ASSERT in this void helper returns from the helper only, and the test body goes on.
  // The message after << is evaluated only on failure, so front() is not called on an empty list.
  void Build(const std::string& text) {
    engine::Scene* scene = engine::SceneManager::CreateScene("0_Lume");
    auto problems = engine::BuildSceneFromText(*scene, text, "0_Lume");
    ASSERT_TRUE(problems.empty()) << problems.front().ToString();
  }
};

TEST_F(BootTest, BootBringsUpTheEightServicesInOrderAndNothingElse) {
  Build(R"({"objects": [{"name": "Boot", "components": [{"type": "Boot"}]}]})");

  // Each service is pinned when it wakes, so the kept scene lists them in waking order.
  EXPECT_EQ(KeptRootNames(),
            (std::vector<std::string>{"Boot", "DataManager", "SeasonalEventManager",
                                      "RemoteConfigManager", "AnalyticsManager", "AdManager",
                                      "SoundManager", "SceneController", "Localiser"}));
  EXPECT_TRUE(AllEightExist());
  // These three offer the same exists() query but are not brought up by Boot. LocalFileManager
  // does exist after the shipped scene below, where more than a lone Boot object is loaded.
  EXPECT_FALSE(zk::LocalFileManager::exists());
  EXPECT_FALSE(zk::IdleTimer::exists());
  EXPECT_FALSE(zk::WebViewManager::exists());
}

TEST_F(BootTest, AServicePlacedInTheFirstSceneIsRegisteredNotCreatedAndWakesOnItsOwnTurn) {
  // The asset has to exist before Build, since the scene text refers to it by the name "Progress".
  // The pointer comparison further down shows that the name was resolved to this very object.
  auto* progress = engine::AssetDatabase::Create<zk::PlayerData>("Progress");
  // Boot comes first in the text, so it has to notice a DataManager that is in the scene but has
  // not woken yet.
  Build(R"({"objects": [
    {"name": "Boot", "components": [{"type": "Boot"}]},
    {"name": "ConfiguredData", "components": [{"type": "DataManager", "playerData": "Progress"}]}
  ]})");

  // Searches the objects themselves, because Instance() returns a single service and could not
  // reveal a second one.
  const std::vector<zk::DataManager*> all = engine::FindObjectsOfType<zk::DataManager>();
  ASSERT_EQ(all.size(), 1u) << "no bare DataManager besides the placed one";
  EXPECT_EQ(all.front()->gameObject()->name(), "ConfiguredData");
  EXPECT_EQ(zk::DataManager::Instance(), all.front());
  EXPECT_EQ(all.front()->playerData, progress);
  EXPECT_TRUE(progress->IsInitialised()) << "its OnAwake ran during the same load";
  // Woken after the services Boot had to create.
  EXPECT_EQ(KeptRootNames().back(), "ConfiguredData");
  EXPECT_TRUE(AllEightExist());
}

TEST_F(BootTest, ABootInALaterSceneIsADuplicateAndChangesNothing) {
  Build(R"({"objects": [{"name": "Boot", "components": [{"type": "Boot"}]}]})");
  const auto before = KeptRootNames();
  engine::Scene* later = engine::SceneManager::CreateScene("Later");
  ASSERT_TRUE(
      engine::BuildSceneFromText(
          *later, R"({"objects": [{"name": "Boot2", "components": [{"type": "Boot"}]}]})", "Later")
          .empty());
  // Gives a deferred destroy one frame to happen. The whole Boot2 object has to go, not just its
  // component.
  Frames(1);
  EXPECT_EQ(engine::GameObject::Find("Boot2"), nullptr);
  EXPECT_EQ(KeptRootNames(), before);
}

// The shipped first scene, as `zoomkin2 --headless --frames 120` runs it.
class FirstSceneTest : public testing_support::EngineTest {
 protected:
  // Set in the constructor because gtest constructs the fixture before it calls SetUp, so both
  // folders are known when EngineTest::SetUp runs.
  FirstSceneTest() {
    assetsDir = ZK_ASSETS_DIR;
    generatedDir = ZK_GENERATED_DIR;
  }
  void SetUp() override {
    EngineTest::SetUp();
    // Starts from the options already in force, so that only the data folder differs from the base
    // set-up.
    engine::ApplicationOptions options = engine::Application::options();
    options.dataDir = (std::filesystem::path(data.path()) / "private").string();
    initOk = engine::Application::Init(options);
  }
  // Members are destroyed after TearDown, so this folder object lives at least as long as the
  // engine that may still write into it.
  testing_support::TempDir data;
  // Starts as false, and each test asserts it first, so nothing runs on an engine that failed to
  // initialise.
  bool initOk = false;
};

TEST_F(FirstSceneTest, LoadsCleanlyAndBootsEveryService) {
  ASSERT_TRUE(initOk);
  engine::SceneManager::LoadScene("0_Lume");
  Frames(120);

  EXPECT_TRUE(errors.empty()) << errors.front();
  EXPECT_TRUE(AllEightExist());
  // The logo has handed over to the next start-up scene; the services stayed in the kept scene.
  ASSERT_NE(engine::SceneManager::GetActiveScene(), nullptr);
  EXPECT_NE(engine::SceneManager::GetActiveScene()->name(), "0_Lume");
  EXPECT_GT(engine::SceneManager::GetActiveScene()->rootCount(), 0);
  ASSERT_NE(zk::DataManager::Instance(), nullptr);
  ASSERT_NE(zk::DataManager::Instance()->playerData, nullptr);
  EXPECT_TRUE(zk::DataManager::Instance()->playerData->IsInitialised());
  EXPECT_TRUE(zk::LocalFileManager::exists());
  // The offline legal page of every language is in place.
  ASSERT_NE(zk::Localiser::Instance(), nullptr);
  // An ASSERT, so that an empty or short language list can't let the loop below pass without
  // checking anything. A code such as "de" then stands for legal/legal-de.html.
  ASSERT_EQ(zk::Localiser::Instance()->localisationData().languages.size(), 20u);
  for (const auto& [code, name] : zk::Localiser::Instance()->localisationData().languages)
    EXPECT_TRUE(std::filesystem::is_regular_file(
        std::filesystem::path(engine::Application::persistentDataPath()) / "legal" /
        ("legal-" + code + ".html")))
        << code;
  // Booting reads the save but writes none.
  EXPECT_FALSE(std::filesystem::exists(
      std::filesystem::path(engine::Application::persistentDataPath()) / "gameSave.json"));
}

// A save in the private folder reaches the shipped progress; a damaged one never stops the boot.
TEST_F(FirstSceneTest, BootsWithAnOldSaveAndWithADamagedOneWithoutAnError) {
  ASSERT_TRUE(initOk);
  const std::filesystem::path folder(engine::Application::persistentDataPath());
  // Has to be in place before LoadScene, since the load happens while the scene's services wake.
  zk::test::WriteBytes(folder / "gameSave.json",
                       zk::test::ReadBytes(zk::test::SavesDataDir() / "v1_agreed.json"));
  engine::SceneManager::LoadScene("0_Lume");
  Frames(10);
  EXPECT_TRUE(errors.empty()) << errors.front();
  zk::DataManager* dm = zk::DataManager::Instance();
  ASSERT_NE(dm, nullptr);
  EXPECT_EQ(dm->LastLoadReport().outcome, zk::SaveOutcome::Migrated);
  EXPECT_EQ(dm->playerData->NumCoins(), 480);
  EXPECT_TRUE(dm->playerData->HasAgreedToTerms());

  // The next run finds a file cut short.
  engine::ApplicationOptions options = engine::Application::options();
  // The copied options keep the same data folder. The damaged bytes are written after Init, so a
  // save made by the ending run can't replace them, and dm is fetched again because the old
  // pointer belongs to that run.
  engine::Application::Init(options);
  zk::test::WriteBytes(folder / "gameSave.json", "{\"saveVersion\": 4, \"vehicles\": [");
  engine::SceneManager::LoadScene("0_Lume");
  Frames(10);
  EXPECT_TRUE(errors.empty()) << errors.front();
  dm = zk::DataManager::Instance();
  ASSERT_NE(dm, nullptr);
  EXPECT_TRUE(dm->playerData->IsInitialised());
  EXPECT_TRUE(dm->LastLoadReport().keptCopy);
}

}  // namespace
