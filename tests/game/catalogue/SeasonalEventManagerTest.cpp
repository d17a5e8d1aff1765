/*
 * Checks how remote settings choose the running seasonal event, how the player's views of it are
 * recorded and saved, and which state a shop item shows at a given moment. The fixture builds a
 * spring and a winter event and wakes the manager only once its data is assigned. Settings go in
 * through ApplyRemoteSettings or, in one test, by way of RemoteConfigManager, and the outcome is
 * read back from ActiveEvent, the event objects and the player's record. The shop test leaves the
 * manager aside and hands the clock and the coins straight to EventShopItemStatusAt.
 */
#include "game/catalogue/SeasonalEventManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/platform/RuntimeConfig.h"
#include "game/catalogue/EventShopItemState.h"
#include "game/catalogue/Inventory.h"
#include "game/catalogue/SeasonalEvent.h"
#include "game/catalogue/SeasonalEventItem.h"
#include "game/core/GameConfigData.h"
#include "game/core/PlayerData.h"
#include "game/services/RemoteConfigManager.h"
#include "tests/game/core/ProgressFixture.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDir.h"

namespace zk {
namespace {

class SeasonalEventManagerTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    // Set ahead of the base SetUp, so that the engine starts with this test's own temporary
    // directory.
    dataDir = data.path();
    EngineTest::SetUp();
    // The switch key also serves as the event's entry in the viewed record, next to the item's id.
    w.seasonal->isEnabledRemoteKey = "springEnabled";
    w.seasonalItem->id = "springHorn";
    w.seasonalItem->startTimeRemoteKey = "springHornStart";
    w.seasonalItem->endTimeRemoteKey = "springHornEnd";
    winter = w.Make<SeasonalEvent>("Winter");
    winter->isEnabledRemoteKey = "winterEnabled";
    winterItem = w.Make<SeasonalEventItem>("WinterHelmet");
    winterItem->id = "winterHelmet";
    winterItem->item = w.starHelmet;
    winter->seasonalEventItems = {winterItem};
    // Order matters here: winter comes last, so it wins when both events are switched on.
    w.config->seasonalEvents = {w.seasonal, winter};

    engine::GameObject* go = engine::GameObject::Create("SeasonalEventManager");
    // Kept inactive while the component is added and filled in, so the manager does not wake
    // before it has its player and config data.
    go->SetActive(false);
    manager = go->AddComponent<SeasonalEventManager>();
    manager->playerData = w.player;
    manager->gameConfigData = w.config;
    // Subscribed before waking, so a change raised while waking would show up in the counts below.
    manager->OnDataChanged.Add(this, &SeasonalEventManagerTest::Changed);
    go->SetActive(true);
  }
  void Changed() { ++changes; }

  engine::RuntimeConfig Config(
      std::vector<std::pair<std::string, engine::RuntimeConfig::Value>> v) {
    engine::RuntimeConfig c;
    for (auto& [k, value] : v) c.Set(k, value);
    return c;
  }

  // Members are destroyed in reverse order, so the directory outlives the world declared after it.
  testing_support::TempDir data;
  test::ProgressWorld w;
  SeasonalEvent* winter = nullptr;
  SeasonalEventItem* winterItem = nullptr;
  SeasonalEventManager* manager = nullptr;
  int changes = 0;
};

// The running event carries over from one ApplyRemoteSettings call to the next, so these steps
// depend on their order.
TEST_F(SeasonalEventManagerTest, RemoteSwitchesChooseTheActiveEvent) {
  EXPECT_EQ(manager->ActiveEvent(), nullptr);

  // Absent keys leave the authored values: nothing runs.
  manager->ApplyRemoteSettings({});
  EXPECT_EQ(manager->ActiveEvent(), nullptr);
  // One notification per call, even when the settings are empty and change nothing; the four calls
  // of this test end at 4.
  EXPECT_EQ(changes, 1);

  manager->ApplyRemoteSettings(Config({{"springEnabled", true},
                                       {"springHornStart", std::int64_t{1'000}},
                                       {"springHornEnd", std::int64_t{2'000}}}));
  EXPECT_EQ(manager->ActiveEvent(), w.seasonal);
  EXPECT_EQ(w.seasonalItem->startTimestamp, 1'000);
  // Comparing the raw tick count also pins the unit: one tick of EndTime is one unit of the
  // delivered number.
  EXPECT_EQ(w.seasonalItem->EndTime().time_since_epoch().count(), 2'000);

  // Two enabled: the later one of the list wins.
  manager->ApplyRemoteSettings(Config({{"springEnabled", true}, {"winterEnabled", true}}));
  EXPECT_EQ(manager->ActiveEvent(), winter);
  EXPECT_EQ(w.seasonalItem->startTimestamp, 1'000);  // absent times stay

  // Switching off does not take the running event away for this run; an unreadable switch
  // counts as off.
  manager->ApplyRemoteSettings(Config({{"winterEnabled", false}, {"springEnabled", "yes"}}));
  EXPECT_FALSE(winter->isEnabled);
  EXPECT_FALSE(w.seasonal->isEnabled);
  EXPECT_EQ(manager->ActiveEvent(), winter);
  EXPECT_EQ(changes, 4);
}

TEST_F(SeasonalEventManagerTest, AnnouncementAndItemsAreRecordedOnceAndSaved) {
  EXPECT_FALSE(manager->HasUserViewedAnnouncement());
  EXPECT_FALSE(manager->HasUserViewedAllEventItems());
  manager->UserViewedEventAnnouncement();  // no event: nothing recorded
  // Either form of an empty record will do: none created, or one without keys.
  EXPECT_FALSE(w.player->SeasonalEvents && !w.player->SeasonalEvents->viewedEventKeys.empty());

  manager->ApplyRemoteSettings(Config({{"springEnabled", true}}));
  EXPECT_FALSE(manager->HasUserViewedAnnouncement());
  manager->UserViewedEventAnnouncement();
  manager->UserViewedEventAnnouncement();
  EXPECT_TRUE(manager->HasUserViewedAnnouncement());
  // Announcement and items share one list of keys but are answered separately.
  EXPECT_FALSE(manager->HasUserViewedAllEventItems());
  manager->UserViewedEventItem(w.seasonalItem);
  manager->UserViewedEventItem(w.seasonalItem);
  EXPECT_TRUE(manager->HasUserViewedAllEventItems());
  ASSERT_TRUE(w.player->SeasonalEvents);
  // Four calls leave two entries, in the order of first viewing.
  EXPECT_EQ(w.player->SeasonalEvents->viewedEventKeys,
            (std::vector<std::string>{"springEnabled", "springHorn"}));

  // The record travels in the save and comes back.
  const GameSave4 saved = w.player->Save(4, 0);
  ASSERT_TRUE(saved.seasonalEvents);
  // Dropping the record in memory means the last check can only pass through Load.
  w.player->SeasonalEvents.reset();
  EXPECT_FALSE(manager->HasUserViewedAnnouncement());
  w.player->Load(saved);
  EXPECT_TRUE(manager->HasUserViewedAnnouncement());
}

TEST_F(SeasonalEventManagerTest, DeliveredSettingsReachTheManager) {
  // Start over with no services: the manager brings up the remote settings on waking.
  engine::Destroy(manager->gameObject());
  if (RemoteConfigManager::exists()) engine::Destroy(RemoteConfigManager::Instance()->gameObject());
  // Lets the pending destructions finish, so the new manager does not meet the old service.
  Frames(1);
  // Must come before the manager wakes, because waking is what brings up the service that reads
  // the file.
  RemoteConfigManager::SetDeveloperSettingsFile(
      data.Write("dev.json", R"({"springEnabled": true})"));
  engine::GameObject* go = engine::GameObject::Create("SeasonalEventManager");
  go->SetActive(false);
  manager = go->AddComponent<SeasonalEventManager>();
  manager->playerData = w.player;
  manager->gameConfigData = w.config;
  go->SetActive(true);
  // The path is set through a static function and would outlast this test if it were left in
  // place.
  RemoteConfigManager::SetDeveloperSettingsFile("");
  EXPECT_EQ(manager->ActiveEvent(), nullptr);  // answers come on a later frame
  Frames(2);
  ASSERT_TRUE(RemoteConfigManager::exists());
  EXPECT_TRUE(RemoteConfigManager::Instance()->HasSettings());
  EXPECT_EQ(manager->ActiveEvent(), w.seasonal);
}

TEST_F(SeasonalEventManagerTest, ShopStateFollowsTheClockTheCoinsAndTheInventory) {
  // A fixed moment passed in as an argument keeps the real clock out of the results.
  const std::int64_t now = 1'700'000'000;
  struct Case {
    const char* what;
    std::int64_t start, end;
    int coins;
    EventShopItemState state;
  };
  for (const Case& c : {
           Case{"starts this second", now, now + 60, 100, EventShopItemState::IsPurchasable},
           Case{"on sale, too few coins", now - 60, now + 60, 10,
                EventShopItemState::IsPurchasableButUnaffordable},
           Case{"not yet", now + 1, now + 60, 100, EventShopItemState::AvailableLater},
           Case{"ended, coins or not", now - 60, now - 1, 100, EventShopItemState::Unavailable},
           Case{"ends this second", now - 60, now, 100, EventShopItemState::Unavailable},
           Case{"never delivered", 0, 0, 100, EventShopItemState::Unavailable},
       }) {
    // The sale window includes its start and excludes its end: start == now is on sale, end == now
    // is already over.
    w.seasonalItem->SetStart(c.start);
    w.seasonalItem->SetEnd(c.end);
    const EventShopItemStatus s = EventShopItemStatusAt(*w.seasonalItem, w.inventory, c.coins, now);
    EXPECT_EQ(s.state, c.state) << c.what;
  }
  w.seasonalItem->SetStart(now - 60);
  // 90,061 seconds is one day, one hour, one minute and one second; the status must return the
  // full span, end minus now.
  w.seasonalItem->SetEnd(now + 90'061);
  EXPECT_EQ(EventShopItemStatusAt(*w.seasonalItem, w.inventory, 100, now).remainingSeconds, 90'061);

  // Owned shows as bought whatever the time.
  w.player->SetNumCoins(100);
  ASSERT_TRUE(w.inventory->BuyItem(w.horn));
  // The horn costs 30, which is why 10 coins were too few in the table above and 100 enough.
  EXPECT_EQ(w.player->NumCoins(), 70);
  // The three moments fall before the window, inside it and after its end at now + 90,061, and
  // with 0 coins, so ownership outranks both time and price.
  for (std::int64_t t : {now - 100'000, now, now + 100'000})
    EXPECT_EQ(EventShopItemStatusAt(*w.seasonalItem, w.inventory, 0, t).state,
              EventShopItemState::Purchased);
}

}  // namespace
}  // namespace zk
