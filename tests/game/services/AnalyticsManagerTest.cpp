/*
 * Compares what the analytics manager sends with exact, ordered lists of keys and values. A
 * recording service sits behind the adapter, so a call on the manager, a loaded scene, an
 * inventory change or a language change ends up as an entry in a vector the test reads. Names that
 * a call does not pass come from the selected vehicle, world, level and cup. Two more fixtures use
 * the engine's own pieces: one restarts it over a single data folder to follow the install id and
 * the queue file, the other changes the language through the shipped localiser.
 */
#include "game/services/AnalyticsManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/platform/InstallId.h"
#include "game/core/DataManager.h"
#include "game/localisation/Localiser.h"
#include "game/services/AnalyticsAdapter.h"
#include "tests/game/core/ProgressFixture.h"
#include "tests/game/services/AnalyticsRecording.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDir.h"

namespace zk {
namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// The keys every record ends with, as this fixture's adapter sends them.
Entries Common(const std::string& language = "en-gb") {
  // The fixed tail, in sending order. The version has to match the one SetUp gives the adapter.
  // The language is "en-gb" only while no language change has been handled; after
  // HandleLanguageChanged("en-gb") the table turns it into "en".
  return {{"appname", "app|zoomkin 2|android"},
          {"gametitle", "zoomkin 2"},
          {"gamecategory", "racing"},
          {"brand", "brellow"},
          {"version", "app|1.2.3:42:20261224"},
          {"language", language},
          {"region", "emea"},
          {"sdkversion", "1.0.1"}};
}

// Puts the common tail after a record's own keys. Order counts, since the comparison is between
// vectors of pairs and not between maps.
Entries With(Entries own, const Entries& tail = Common()) {
  own.insert(own.end(), tail.begin(), tail.end());
  return own;
}

class AnalyticsManagerTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    dataDir = data.path();
    EngineTest::SetUp();
    manager = AnalyticsManager::Instance();
    ASSERT_NE(manager, nullptr);
    manager->tld = w.tld;
    // The service writes into records through a pointer; the vector is a fixture member, so it is
    // still there when TearDown stops the engine.
    manager->Adapter()->SetService(std::make_unique<test::RecordingAnalytics>(&records));
    manager->Adapter()->version = "app|1.2.3:42:20261224";

    // Given in mixed case while the records are expected in lower case, so the tests also cover
    // the conversion: "Fox Pair" is sent as "fox pair".
    w.teams[0]->analyticsName = "Fox Pair";
    w.worlds[0]->analyticsName = "Forest";
    w.levels[0]->analyticsName = "Forest 1";
    w.cups[0]->analyticsName = "Sunny Cup";
    w.Fill(*w.slots[0]);
    // Calls that name no team, world or level take them from this selection, such as the "forest |
    // forest 1" of a race start.
    w.tld->SetSelectedVehicle(w.slots[0]);
    w.tld->SetSelectedWorld(w.worlds[0]);
    w.tld->SetSelectedLevel(w.levels[0]);
  }

  // Without this the fixture stays in single race mode, and its records carry no cupname.
  void StartCup() {
    w.tld->SetSelectedGameMode(GameMode::Cup);
    w.standings->StartNewCup(w.cups[0], w.teams[0], {w.teams[1], w.teams[2]});
  }

  testing_support::TempDir data;
  test::ProgressWorld w;
  AnalyticsManager* manager = nullptr;
  std::vector<test::Recorded> records;
};

// Runs each call from the same starting page and checks the one record it makes, key by key and in
// order. A new kind of record gets a row in the table.
TEST_F(AnalyticsManagerTest, EachCallSendsExactlyItsRecord) {
  struct Case {
    const char* what;
    std::function<void(AnalyticsManager&)> call;
    std::string kind;
    std::string name;
    Entries data;
  };
  const Entries page = {{"section", "garage"}, {"pagename", "garage"}};
  // Some rows pin down formatting as well as keys: 1.25 seconds is sent as "1.250" with no page
  // keys, a null item becomes "unknown | unknown", and an empty feature leaves gamefeature out.
  const std::vector<Case> cases = {
      {"scene page", [](auto& a) { a.UpdateCurrentScene(SceneName::HelmetSelect); }, "state",
       "scene change",
       With({{"section", "make"}, {"pagename", "make:helmet"}, {"pageviewevent", "1"}})},
      {"scene with own page", [](auto& a) { a.UpdateCurrentScene(SceneName::Make, "make:paint"); },
       "state", "scene change",
       With({{"section", "make"}, {"pagename", "make:paint"}, {"pageviewevent", "1"}})},
      {"team chosen",
       [this](auto& a) {
         // The last argument turns into a key of its own with the value "1", so "CharacterSelect"
         // is sent as characterselect = 1. The team is sent by its analyticsName.
         a.TrackInteraction("Team Selection", "Content Selection", w.teams[0], "CharacterSelect");
       },
       "action", "general interaction",
       With({{"gamefeature", "content selection"},
             {"gamecharacter", "fox pair"},
             {"characterselect", "1"},
             {"interaction", "team selection"},
             page[0],
             page[1],
             {"interactionevent", "1"}})},
      {"name and event", [](auto& a) { a.TrackInteraction("splash start click", "splashstart"); },
       "action", "general interaction",
       With({{"splashstart", "1"},
             {"interaction", "splash start click"},
             page[0],
             page[1],
             {"interactionevent", "1"}})},
      {"name only", [](auto& a) { a.TrackInteraction("Garage Cup Button Click"); }, "action",
       "general interaction",
       With({{"interaction", "garage cup button click"},
             page[0],
             page[1],
             {"interactionevent", "1"}})},
      {"blank parts left out",
       [](auto& a) {
         // The third part is a single space. Blank counts as missing here, so no gamecharacter key
         // is sent, unlike an unset section, which is sent as empty text.
         a.TrackInteraction("garage slot purchase", "content purchase", " ", "buyslotevent");
       },
       "action", "general interaction",
       With({{"gamefeature", "content purchase"},
             {"buyslotevent", "1"},
             {"interaction", "garage slot purchase"},
             page[0],
             page[1],
             {"interactionevent", "1"}})},
      {"mode chosen, single race",
       [](auto& a) { a.TrackModeInteraction("race mode selection", "", "modeselectevent"); },
       "action", "general interaction",
       With({{"modeselectevent", "1"},
             {"gamecharacter", "fox pair"},
             {"racemode", "single race"},
             {"interaction", "race mode selection"},
             page[0],
             page[1],
             {"interactionevent", "1"}})},
      {"race start, single race",
       [](auto& a) { a.TrackRaceInteraction("Game Start", "GameStart"); }, "action",
       "race interaction",
       With({{"racemode", "single race"},
             {"interaction", "game start"},
             page[0],
             page[1],
             {"worldname", "forest"},
             {"gamelevel", "forest | forest 1"},
             {"gamecharacter", "fox pair"},
             {"interactionevent", "1"},
             {"gamestart", "1"}})},
      {"item dropped",
       [this](auto& a) {
         // The item comes second here and the text after it is the feature. The item is sent as
         // kind and name joined by " | ", and contenttype repeats the kind.
         a.TrackContentInteraction("make item selection", w.chunky, "content selection");
       },
       "action", "general interaction",
       With({{"gamefeature", "content selection"},
             {"gameitem", "wheels | chunky"},
             {"contenttype", "wheels"},
             {"interaction", "make item selection"},
             page[0],
             page[1],
             {"interactionevent", "1"}})},
      {"shop purchase",
       [this](auto& a) {
         // This overload takes an event before the item: "shoppurchase" becomes a key with the
         // value "1", and no gamefeature is sent. The order of the arguments therefore decides
         // which record is made.
         a.TrackContentInteraction("shop purchase complete", "shoppurchase", w.horn);
       },
       "action", "general interaction",
       With({{"shoppurchase", "1"},
             {"gameitem", "parts | big horn"},
             {"contenttype", "parts"},
             {"interaction", "shop purchase complete"},
             page[0],
             page[1],
             {"interactionevent", "1"}})},
      {"item of no known kind",
       [](auto& a) { a.TrackContentInteraction("make item selection", nullptr, ""); }, "action",
       "general interaction",
       With({{"gameitem", "unknown | unknown"},
             {"contenttype", "unknown"},
             {"interaction", "make item selection"},
             page[0],
             page[1],
             {"interactionevent", "1"}})},
      {"world chosen", [](auto& a) { a.TrackWorldOrLevelSelection("World Selection", true); },
       "action", "general interaction",
       With({{"worldname", "forest"},
             {"interaction", "world selection"},
             page[0],
             page[1],
             {"interactionevent", "1"}})},
      {"level chosen", [](auto& a) { a.TrackWorldOrLevelSelection("level selection", false); },
       "action", "general interaction",
       With({{"gamelevel", "forest | forest 1"},
             {"interaction", "level selection"},
             page[0],
             page[1],
             {"interactionevent", "1"}})},
      {"difficulty", [](auto& a) { a.TrackDifficultySelection(Difficulty::Medium); }, "action",
       "general interaction",
       With({{"gamedifficulty", "medium"},
             {"worldname", "forest"},
             {"gamelevel", "forest | forest 1"},
             {"interaction", "game difficulty selection"},
             page[0],
             page[1],
             {"interactionevent", "1"}})},
      {"load time", [](auto& a) { a.TrackLoadDuration(1.25f); }, "action", "qos",
       With({{"gameloadduration", "1.250"}})},
      {"unlocked", [this](auto& a) { a.ContentUnlockedMilestoneComplete(w.starHelmet); }, "action",
       "milestone complete",
       With({{"gamefeature", "helmets unlocked"},
             {"gameitem", "helmets | starhelmet"},
             {"contenttype", "helmets"},
             page[0],
             page[1],
             {"gamemilestonename", "content unlocked"},
             {"interaction", "game milestone"},
             {"gamemilestones ", "1"},
             {"interactionevent", "1"}})},
      {"all bought", [this](auto& a) { a.PurchaseAllMilestoneComplete(w.heart); }, "action",
       "milestone complete",
       With({{"gamefeature", "content purchase"},
             {"gameitem", "stickers | heartsticker"},
             {"contenttype", "stickers"},
             page[0],
             page[1],
             {"gamemilestonename", "all items purchased"},
             {"interaction", "game milestone"},
             {"gamemilestones ", "1"},
             {"interactionevent", "1"}})},
      {"thirty seconds", [](auto& a) { a.RaceOverThirtySecondsMilestoneComplete(); }, "action",
       "milestone complete",
       With({{"worldname", "forest"},
             {"gamelevel", "forest | forest 1"},
             {"gameplaymilestone", "1"},
             page[0],
             page[1],
             {"gamemilestonename", "30 seconds gameplay"},
             {"interaction", "game milestone"},
             {"gamemilestones ", "1"},
             {"interactionevent", "1"}})},
      {"body bought",
       [this](auto& a) {
         a.TrackContentInteraction("make item purchase", w.truck, "content purchase");
       },
       "action", "general interaction",
       With({{"gamefeature", "content purchase"},
             {"gameitem", "body | truck"},
             {"contenttype", "body"},
             {"interaction", "make item purchase"},
             page[0],
             page[1],
             {"interactionevent", "1"}})},
  };
  for (const Case& c : cases) {
    // Puts back the starting page, as some rows change it, and then drops the page view this
    // sends, so that exactly one record is left to check.
    manager->UpdateCurrentScene("garage", "garage");
    records.clear();
    c.call(*manager);
    ASSERT_EQ(records.size(), 1u) << c.what;
    EXPECT_EQ(records[0].kind, c.kind) << c.what;
    EXPECT_EQ(records[0].name, c.name) << c.what;
    EXPECT_EQ(records[0].data.Entries(), c.data) << c.what;
  }
}

// Four calls in cup mode make four records, checked by index in call order. The cup's name comes
// from the running cup and not from the arguments.
TEST_F(AnalyticsManagerTest, CupRecordsNameTheCup) {
  StartCup();
  manager->UpdateCurrentScene("race", "race:race");
  records.clear();
  manager->TrackRaceInteraction("level complete", "levelcomplete");
  manager->TrackInteraction("cup selection", "content selection", "Foxes", "cupselectevent");
  manager->UpdateCurrentScene("race", "race:cup win");
  manager->TrackDifficultySelection(Difficulty::Hard);
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(*records[0].data.Find("racemode"), "cup");
  EXPECT_EQ(*records[0].data.Find("cupname"), "sunny cup");
  EXPECT_EQ(records[0].data.Entries()[1],
            (std::pair<std::string, std::string>{"cupname", "sunny cup"}));
  EXPECT_EQ(*records[1].data.Find("cupname"), "sunny cup");
  // The "race:cup win" page gets two keys that the make page views above lack: the cup's name and
  // the win event.
  EXPECT_EQ(records[2].data.Entries(), With({{"section", "race"},
                                             {"pagename", "race:cup win"},
                                             {"pageviewevent", "1"},
                                             {"cupname", "sunny cup"},
                                             {"cupwinevent", "1"}}));
  EXPECT_EQ(*records[3].data.Find("gamedifficulty"), "hard");
}

TEST_F(AnalyticsManagerTest, PagesLanguageAndTheFirstInteraction) {
  // Before any page view an interaction carries empty section and page.
  manager->TrackInteraction("splash start click", "splashstart");
  ASSERT_EQ(records.size(), 1u);
  // The key is present with empty text; dereferencing Find needs it to be there.
  EXPECT_EQ(*records[0].data.Find("section"), "");
  EXPECT_EQ(*records[0].data.Find("pagename"), "");

  // A blank section or page sends nothing and keeps the current page.
  manager->UpdateCurrentScene("garage", "garage");
  records.clear();
  // The first has no section, the second a page of spaces only. Neither may touch the stored page
  // name.
  manager->UpdateCurrentScene("", "x");
  manager->UpdateCurrentScene("race", "  ");
  EXPECT_TRUE(records.empty());
  EXPECT_EQ(manager->CurrentSubsectionName(), "garage");

  // Language codes go through the table; one missing from it sends empty text from then on.
  struct Lang {
    const char* code;
    const char* sent;
  };
  for (Lang l : {Lang{"sv", "sw"}, Lang{"es-419", "es-mx"}, Lang{"en-gb", "en"},
                 Lang{"pt-br", "pt-br"}, Lang{"xx", ""}}) {
    // Given to the manager directly, without a localiser. Each turn sets the code anew, so the
    // order of the rows does not matter.
    manager->HandleLanguageChanged(l.code);
    records.clear();
    manager->TrackInteraction("garage shop button click");
    EXPECT_EQ(*records.at(0).data.Find("language"), l.sent) << l.code;
  }
  // This count changes with the table, so adding a language code means updating it here.
  EXPECT_EQ(AnalyticsAdapter::langCodeToAnalyticsCode.size(), 20u);
}

TEST_F(AnalyticsManagerTest, LoadedScenesReportTheirPagesExceptThoseThatReportThemselves) {
  for (const char* file : {"4_MakeScene", "7_Race", "0_Loading", "0_LoadingCup", "NotAScene"}) {
    // A scene is created under the file's name and the loaded event is raised by hand, so the
    // manager has the name to go by and no scene file is loaded.
    engine::SceneManager::CreateScene(file);
    engine::Scene* s = engine::SceneManager::GetSceneByName(file);
    engine::SceneManager::sceneLoaded.Invoke(s, engine::LoadSceneMode::Additive);
  }
  EXPECT_TRUE(records.empty());
  engine::SceneManager::CreateScene("9_CupSelect");
  engine::SceneManager::sceneLoaded.Invoke(engine::SceneManager::GetSceneByName("9_CupSelect"),
                                           engine::LoadSceneMode::Additive);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(*records[0].data.Find("section"), "cups");
  EXPECT_EQ(*records[0].data.Find("pagename"), "cup select");
}

TEST_F(AnalyticsManagerTest, TheInventorysReportsReachTheService) {
  w.inventory->services = &ProgressServices::Default();
  w.inventory->ClearAll();  // the free default items (one wheel, one helmet, ...)
  manager->UpdateCurrentScene("make", "make:wheels");
  records.clear();
  w.player->SetNumCoins(500);
  // One purchase gives two records here: the buy itself, then the "all items purchased" milestone.
  // The gift after it gives only the unlock milestone, with no purchase record.
  ASSERT_TRUE(w.inventory->BuyItem(w.chunky));
  w.inventory->AddToInventory(w.starHelmet, false);  // a gift
  std::vector<std::string> got;
  // Three fields are joined so the whole sequence can be compared at once. Both milestones look
  // alike in them apart from the item, so the milestone names are checked separately.
  for (const auto& r : records)
    got.push_back(r.name + "|" + *r.data.Find("interaction") + "|" + *r.data.Find("gameitem"));
  EXPECT_EQ(got,
            (std::vector<std::string>{"general interaction|make item purchase|wheels | chunky",
                                      "milestone complete|game milestone|wheels | chunky",
                                      "milestone complete|game milestone|helmets | starhelmet"}));
  EXPECT_EQ(*records[1].data.Find("gamemilestonename"), "all items purchased");
  EXPECT_EQ(*records[2].data.Find("gamemilestonename"), "content unlocked");
}

TEST_F(AnalyticsManagerTest, TheLifecycleStartsWithItsContextAndPausesFlush) {
  // Declared before the adapter, so it is destroyed after it and the recording service never holds
  // a pointer to a dead vector.
  std::vector<test::Recorded> fresh;
  AnalyticsAdapter adapter(manager);
  adapter.SetService(std::make_unique<test::RecordingAnalytics>(&fresh));
  adapter.Initialise(false, "fr", "1.2.3", "42", "20261224");
  ASSERT_EQ(fresh.size(), 1u);
  EXPECT_EQ(fresh[0].kind, "lifecycle start");
  EXPECT_EQ(fresh[0].data.Entries(), (Entries{{"launch.data", "added"},
                                              {"sdkversion", "1.0.1"},
                                              {"appname", "app|zoomkin 2|android"},
                                              {"gametitle", "zoomkin 2"},
                                              {"gamecategory", "racing"},
                                              {"brand", "brellow"},
                                              {"version", "app|1.2.3:42:20261224"},
                                              {"language", "fr"},
                                              {"region", "emea"}}));
  adapter.OnApplicationPause(true);
  adapter.OnApplicationPause(false);
  std::vector<std::string> kinds;
  for (const auto& r : fresh) kinds.push_back(r.kind);
  // Going to the background sends a pause and flushes; coming back sends a new start and flushes.
  // The start after the pause is therefore entry 3, counted from 0, and it must carry the same
  // context as the first.
  EXPECT_EQ(kinds, (std::vector<std::string>{"lifecycle start", "lifecycle pause", "flush",
                                             "lifecycle start", "flush"}));
  EXPECT_EQ(fresh[3].data, fresh[0].data);
}

// The install id, the queue and the saved game's erase, in the real private files folder.
class AnalyticsInstallTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    dataDir = data.path();
    EngineTest::SetUp();
  }
  // Stops and starts the engine over the same folder: data belongs to the fixture, so the files
  // stay. Pointers taken before it are stale afterwards, so the tests call Instance() again.
  void Restart() {
    TearDown();
    EngineTest::SetUp();
  }
  testing_support::TempDir data;
};

TEST_F(AnalyticsInstallTest, TheInstallIdIsRandomKeptAcrossRestartsAndRenewedByTheErase) {
  const std::string first = AnalyticsManager::Instance()->InstallId();
  EXPECT_TRUE(engine::InstallId::IsValid(first)) << first;
  Restart();
  EXPECT_EQ(AnalyticsManager::Instance()->InstallId(), first);

  // Erasing the saved game replaces the id in the running manager; the restart after it shows that
  // the new id was also stored, and not only held in memory.
  DataManager::Instance()->ClearData();
  const std::string renewed = AnalyticsManager::Instance()->InstallId();
  EXPECT_TRUE(engine::InstallId::IsValid(renewed));
  EXPECT_NE(renewed, first);
  Restart();
  EXPECT_EQ(AnalyticsManager::Instance()->InstallId(), renewed);

  // Erased while analytics is not running: the next start has a new id all the same.
  Restart();
  // Static, so it needs no manager object. The next Instance() must not hand back the id it had
  // before.
  AnalyticsManager::HandleSavedGameErased();
  EXPECT_NE(AnalyticsManager::Instance()->InstallId(), renewed);
}

TEST_F(AnalyticsInstallTest, RecordsWaitInTheQueueFileWhenNoCollectorIsSet) {
  AnalyticsManager* manager = AnalyticsManager::Instance();
  manager->UpdateCurrentScene(SceneName::Garage);
  // Copied as text, since the manager does not survive the restart.
  const std::string id = manager->InstallId();
  Restart();  // joins the worker: everything is on disk
  std::ifstream in(std::filesystem::path(data.path()) / "analytics" / "queue.jsonl");
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  // At least two, as more may follow; only the first two places are fixed.
  ASSERT_GE(lines.size(), 2u);  // the launch and the page view
  EXPECT_NE(lines[0].find("\"kind\":\"lifecycle\""), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("\"pagename\":\"garage\""), std::string::npos) << lines[1];
  // The page view carries the install id it was made under, and the restart does not alter it.
  EXPECT_NE(lines[1].find(id), std::string::npos);
}

}  // namespace
}  // namespace zk

namespace zk {
namespace {

// The shipped localiser, which comes up after analytics at boot.
class AnalyticsLanguageTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    assetsDir = ZK_ASSETS_DIR;
    dataDir = data.path();
    EngineTest::SetUp();
  }
  testing_support::TempDir data;
  std::vector<test::Recorded> records;  // outlives the engine run, which reports its end
};

TEST_F(AnalyticsLanguageTest, TheLocalisersLanguageReachesEveryRecordOnceItIsUp) {
  AnalyticsManager* manager = AnalyticsManager::Instance();
  manager->Adapter()->SetService(std::make_unique<test::RecordingAnalytics>(&records));
  Localiser* localiser = Localiser::Instance();
  ASSERT_NE(localiser, nullptr);
  localiser->SetSelectedLanguage("fr");
  // One frame for analytics to pick up the localiser. In the loop no frame runs between the change
  // and the record, so a later change has to arrive at once.
  Frames(1);
  struct Lang {
    const char* code;
    const char* sent;
  };
  for (Lang l : {Lang{"sv", "sw"}, Lang{"es-419", "es-mx"}, Lang{"de", "de"}}) {
    localiser->SetSelectedLanguage(l.code);
    records.clear();
    manager->TrackInteraction("garage shop button click");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(*records[0].data.Find("language"), l.sent) << l.code;
  }
}

}  // namespace
}  // namespace zk
