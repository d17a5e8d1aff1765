// The player's progress with the game's own data, through the save store and "gameSave.json".
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "game/catalogue/BrushData.h"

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

  // The game closes and starts again on the same private folder: the engine is shut down (the
  // quit notice reaches the services), then started and the save service woken as at boot.
  DataManager* Restart() {
    const engine::ApplicationOptions options = engine::Application::options();
    engine::Application::Shutdown();
    engine::Application::Init(options);
    return DataManager::Instance();
  }
  PlayerData* Player() const { return engine::AssetDatabase::Get<PlayerData>("PlayerData"); }
  MakeData* Make() const { return engine::AssetDatabase::Get<MakeData>("MakeData"); }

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

// The game's paints that cost coins: buying one must survive a restart, coins and all.
TEST_F(PlayerDataSaveFileTest, ABoughtPaintIsStillOwnedAfterARestart) {
  DataManager* dm = DataManager::Instance();
  BrushData* paint = nullptr;
  for (BrushData* b : Make()->PaintBushes())
    if (b && b->cost > 0 && !Player()->Inventory->CheckForItem(b)) paint = b;
  ASSERT_NE(paint, nullptr) << "the game sells paints for coins";
  const std::string id = paint->Id();
  const int cost = paint->cost;
  Player()->SetNumCoins(cost + 7);
  ASSERT_TRUE(Player()->Inventory->BuyItem(paint));
  dm->Save();
  ASSERT_TRUE(dm->LastSaveSucceeded());

  dm = Restart();
  EXPECT_TRUE(dm->LastLoadReport().LoadsAsItIs()) << SaveOutcomeName(dm->LastLoadReport().outcome);
  EXPECT_TRUE(Player()->Inventory->CheckForItem(id));
  EXPECT_EQ(Player()->NumCoins(), 7);
  // Owned once, and the first sticker is not given away in its place.
  const auto owned = Inventory::IdsFromList(Player()->Inventory->OwnedStickers);
  EXPECT_EQ(std::count(owned.begin(), owned.end(), id), 1);
  EXPECT_EQ(*Player()->Record().inventory->ownedStickers, owned) << "and saved again as loaded";
}

// What was bought since the last written moment reaches the file when the game quits (the
// window closed) or goes to the background.
TEST_F(PlayerDataSaveFileTest, QuittingOrGoingToTheBackgroundSavesWhatWasBought) {
  for (const bool background : {false, true}) {
    SCOPED_TRACE(background ? "background" : "quit");
    engine::ApplicationOptions options = engine::Application::options();
    options.dataDir = (dir / (background ? "background" : "quit")).string();
    engine::Application::Init(options);
    DataManager* dm = DataManager::Instance();
    Frames(1);
    BrushData* paint = nullptr;
    for (BrushData* b : Make()->PaintBushes())
      if (b && b->cost > 0) paint = b;
    ASSERT_NE(paint, nullptr);
    const std::string id = paint->Id();
    Player()->SetNumCoins(paint->cost);
    ASSERT_TRUE(Player()->Inventory->BuyItem(paint));
    if (background) {
      engine::Application::SetPaused(true);
      EXPECT_TRUE(dm->LastSaveSucceeded()) << "written on the way to the background";
      engine::Application::SetPaused(false);
    } else {
      EXPECT_FALSE(std::filesystem::exists(options.dataDir + "/gameSave.json"));
    }
    dm = Restart();
    EXPECT_TRUE(Player()->Inventory->CheckForItem(id));
    EXPECT_EQ(Player()->NumCoins(), 0);
  }
}

// Two records for one slot (an older build wrote them): the player sees the later one. Once it
// is deleted and the garage saves, no vehicle comes back in that slot, while a vehicle the player
// can see in another slot stays; the file as it was is kept aside.
TEST_F(PlayerDataSaveFileTest, ADeletedVehicleStaysDeletedAfterARestart) {
  const std::string vehicle = R"({"saveSlotPosition": %d, "teamId": "%s", "bodyId": "Truck",
      "wheelFrontId": "ChunkyWheel", "wheelBackId": "RoundWheel", "parts": [],
      "helmetId": "StarHelmet"})";
  auto record = [&](int slot, const char* team) {
    char buf[512];
    std::snprintf(buf, sizeof buf, vehicle.c_str(), slot, team);
    return std::string(buf);
  };
  std::string save = kSave;
  const std::string vehicles = "\"vehicles\": [";
  save.insert(save.find(vehicles) + vehicles.size(),
              record(1, "Owls") + "," + record(0, "Bears") + ",");
  test::WriteBytes(SaveFile(), save);

  DataManager* dm = DataManager::Instance();
  EXPECT_EQ(dm->LastLoadReport().outcome, SaveOutcome::Repaired);
  ASSERT_TRUE(dm->LastLoadReport().keptCopy);
  EXPECT_EQ(test::ReadBytes(*dm->LastLoadReport().keptCopy), save);
  VehicleData* slot1 = Player()->vehicleData.at(1);
  ASSERT_TRUE(slot1->DNA());
  EXPECT_EQ(slot1->DNA()->teamId, "Bears") << "the later record is the one shown";

  slot1->ClearAll();  // the garage's delete, then its save
  dm->Save();
  ASSERT_TRUE(dm->LastSaveSucceeded());

  dm = Restart();
  EXPECT_TRUE(dm->LastLoadReport().LoadsAsItIs());
  EXPECT_FALSE(Player()->vehicleData.at(1)->IsValid()) << "the deleted vehicle came back";
  ASSERT_TRUE(Player()->vehicleData.at(0)->DNA());
  EXPECT_EQ(Player()->vehicleData.at(0)->DNA()->teamId, "Bears");
  EXPECT_EQ(Player()->UnplacedVehicles().size(), 1u) << "the one beyond the slots is kept";
}

}  // namespace
}  // namespace zk
