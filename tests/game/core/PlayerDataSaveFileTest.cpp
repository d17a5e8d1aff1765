// The player's progress with the game's own data, through the save store and "gameSave.json".
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/serial/AssetDatabase.h"
#include "game/catalogue/Inventory.h"
#include "game/catalogue/MakeData.h"
#include "game/core/DataManager.h"
#include "game/core/GameConfigData.h"
#include "game/core/PlayerData.h"
#include "game/core/TransitoryLevelData.h"
#include "game/results/NormalLevelData.h"
#include "game/vehicle/VehicleData.h"
#include "tests/game/core/SaveTestUtil.h"
#include "tests/support/EngineFixture.h"

namespace zk {
namespace {

class PlayerDataSaveFileTest : public testing_support::EngineTest {
 protected:
  PlayerDataSaveFileTest() { assetsDir = ZK_ASSETS_DIR; }
  void SetUp() override {
    EngineTest::SetUp();
    engine::ApplicationOptions options = engine::Application::options();
    options.dataDir = dir.path().string();
    engine::Application::Init(options);
  }
  std::filesystem::path SaveFile() const { return dir / "gameSave.json"; }

  test::ScratchDir dir;
};

constexpr const char* kSave = R"({
  "saveVersion": 4,
  "selectedLanguage": "fr",
  "hasAgreedToTerms": true,
  "selectedVehiclePosition": 1,
  "coinCount": 75,
  "lastLaunchTimestamp": 1700000000,
  "vehicles": [
    {
      "saveSlotPosition": 1,
      "teamId": "Bears",
      "bodyId": "Truck",
      "wheelFrontId": "ChunkyWheel",
      "wheelBackId": "RoundWheel",
      "parts": [
        {
          "slot": 0,
          "id": "Horn"
        }
      ],
      "helmetId": "StarHelmet",
      "IsValid": true
    },
    {
      "saveSlotPosition": 40,
      "teamId": "Owls",
      "bodyId": "Buggy",
      "wheelFrontId": "RoundWheel",
      "wheelBackId": "RoundWheel",
      "parts": [],
      "helmetId": "RedHelmet",
      "IsValid": true
    }
  ],
  "unlocks": {
    "unlockedSingleRaceLevels": [
      "Forest1",
      "Forest2"
    ],
    "unlockedCups": [
      "SunnyCup",
      "RainbowCup"
    ]
  },
  "inventory": {
    "ownedBodies": [
      "Buggy",
      "Truck"
    ],
    "ownedWheels": [
      "RoundWheel",
      "ChunkyWheel"
    ],
    "ownedStickers": [
      "StarSticker"
    ],
    "ownedHelmets": [
      "RedHelmet",
      "StarHelmet"
    ],
    "ownedParts": [
      "Spoiler",
      "Horn"
    ],
    "ownedSlots": 1
  },
  "seasonalEvents": {
    "viewedEventKeys": []
  },
  "stats": {
    "levelStats": {
      "Forest1": {
        "numPlays": 3,
        "numFinishes": 2,
        "starCount": 2,
        "highestPosition": 2,
        "fastestTime": 41.5,
        "coinsCollected": 9
      }
    },
    "cupStats": {},
    "vehicleStats": {}
  }
})";

TEST_F(PlayerDataSaveFileTest, TheGamesProgressLoadsFromTheFileAndWritesItBackUnchanged) {
  test::WriteBytes(SaveFile(), kSave);
  DataManager* dm = DataManager::Instance();
  ASSERT_NE(dm, nullptr);
  auto* player = engine::AssetDatabase::Get<PlayerData>("PlayerData");
  auto* tld = engine::AssetDatabase::Get<TransitoryLevelData>("TransitoryLevelData");
  ASSERT_TRUE(player && tld);
  EXPECT_EQ(player->NumCoins(), 75);
  EXPECT_EQ(player->Inventory->OwnedSlots(), player->GameConfigData()->freeSlots + 1);
  EXPECT_FALSE(engine::AssetDatabase::Get<NormalLevelData>("Forest2")->IsLocked());
  VehicleData* slot = player->vehicleData.at(1);
  EXPECT_EQ(tld->SelectedVehicle(), slot);
  EXPECT_EQ(player->UnplacedVehicles().size(), 1u);

  slot->Build(engine::AssetDatabase::Get<MakeData>("MakeData"));
  EXPECT_TRUE(slot->IsReady());
  dm->Save();
  ASSERT_TRUE(dm->LastSaveSucceeded());
  // The vehicle without a slot is written first, then the slots in order.
  const std::string written = test::ReadBytes(SaveFile());
  EXPECT_LT(written.find("\"Owls\""), written.find("\"Bears\""));
  test::WriteBytes(SaveFile(), written);
  player->Load(*SaveStore().LoadSave(dir.path()).record);
  dm->Save();
  EXPECT_EQ(test::ReadBytes(SaveFile()), written);
}

TEST_F(PlayerDataSaveFileTest, ResetLeavesTheDefaultStartAndAFreshFile) {
  test::WriteBytes(SaveFile(), kSave);
  DataManager* dm = DataManager::Instance();
  dm->ClearData();
  const auto record = SaveStore().LoadSave(dir.path()).record;
  ASSERT_TRUE(record.has_value());
  EXPECT_EQ(record->coinCount, 50);
  EXPECT_TRUE(record->vehicles->empty());
  EXPECT_EQ(record->inventory->ownedSlots, 0);
  EXPECT_EQ(*record->inventory->ownedBodies, std::vector<std::string>{"Buggy"});
  EXPECT_TRUE(record->unlocks->unlockedSingleRaceLevels->empty());
  EXPECT_EQ(record->selectedLanguage, "fr");
}

}  // namespace
}  // namespace zk
