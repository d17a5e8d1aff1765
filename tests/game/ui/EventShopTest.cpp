/*
 * Plays through the garage's seasonal event by tapping its widgets and running frames, then reads
 * the panels, the player's coins and the inventory. The event manager takes its time from a
 * replaced clock and its sale windows from settings built here, so states and countdowns come out
 * the same on each run. In each test with the event on, the settings are applied before the garage
 * opens, because the opening garage decides whether to show the announcement. From there control
 * passes from the announcement to the shop and, on a purchase, to a confirmation dialog and back.
 */
#include <gtest/gtest.h>

#include <utility>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputInjector.h"
#include "engine/platform/RuntimeConfig.h"
#include "engine/render/RenderSystem.h"
#include "engine/serial/AssetDatabase.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/catalogue/HelmetData.h"
#include "game/catalogue/Inventory.h"
#include "game/catalogue/SeasonalEvent.h"
#include "game/catalogue/SeasonalEventItem.h"
#include "game/catalogue/SeasonalEventManager.h"
#include "game/core/PlayerData.h"
#include "game/localisation/Localiser.h"
#include "game/ui/Carousel.h"
#include "game/ui/ConfirmationPanel.h"
#include "game/ui/EventShopAnnouncementPanel.h"
#include "game/ui/EventShopButton.h"
#include "game/ui/EventShopItem.h"
#include "game/ui/EventShopPanel.h"
#include "tests/game/vehicle/GarageFixture.h"

namespace zk {
namespace {

// The one moment the tests treat as now. Sale windows are offsets from it, so the actual value
// doesn't matter as long as the clock and the windows share it.
constexpr std::int64_t kNow = 1'766'000'000;

// Keeps the replaced clock in step with the fixture's life. The clock is set through a static
// function and isn't tied to the test object, so TearDown hands back an empty one to keep the
// fixed time out of later tests.
class EventShopTest : public testing_support::GarageFixture {
 protected:
  void SetUp() override {
    GarageFixture::SetUp();
    SeasonalEventManager::SetClock([] { return kNow; });
  }
  void TearDown() override {
    SeasonalEventManager::SetClock({});
    GarageFixture::TearDown();
  }
  // The remote settings that switch the shipped event on, its items on sale around now.
  static engine::RuntimeConfig EventOn() {
    engine::RuntimeConfig c;
    c.Set("winterEventEnabled", true);
    // These three began an hour ago and end 2 days, 3 hours, 4 minutes and 5 seconds from now,
    // which the shop's timer must show as 02:03:04:05. The keys are the item id with Start or End
    // added.
    for (const char* id : {"winterCrownHelmet", "winterFlowerWheel", "winterSiren"}) {
      c.Set(std::string(id) + "Start", std::int64_t{kNow - 3600});
      c.Set(std::string(id) + "End", std::int64_t{kNow + 2 * 86400 + 3 * 3600 + 4 * 60 + 5});
    }
    // The sticker's window opens a day from now, which gives the tests one item that is listed but
    // can't be bought yet.
    c.Set("winterMoonStickerStart", std::int64_t{kNow + 86400});
    c.Set("winterMoonStickerEnd", std::int64_t{kNow + 2 * 86400});
    return c;
  }
  // Returns on the first pass of the loop, so with several matches the first one found wins, and
  // with no match the result is null.
  template <class T>
  static T* Find() {
    for (T* t : engine::FindObjectsOfType<T>(true)) return t;
    return nullptr;
  }
  // Corners 0 and 2 lie diagonally opposite, so half their sum is the centre. The component must
  // sit on a RectTransform, since the cast result is used unchecked. The three frames let the tap
  // take effect before the caller looks.
  void Tap(engine::Component* c) {
    const auto corners = dynamic_cast<engine::RectTransform*>(c->transform())->GetWorldCorners();
    engine::InputInjector::Tap(glm::vec2(corners[0] + corners[2]) * 0.5f);
    Frames(3);
  }
};

TEST_F(EventShopTest, WithoutTheRemoteSwitchTheGarageShowsNoEvent) {
  Fill(0, 0, false);
  OpenGarage(80);
  // The button object exists even with the event off; only its visible part is inactive.
  EventShopButton* button = Find<EventShopButton>();
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->IsShowing());
  EXPECT_FALSE(button->shopBtn->gameObject()->activeInHierarchy());
  auto* announcement = Find<EventShopAnnouncementPanel>();
  ASSERT_NE(announcement, nullptr);
  EXPECT_FALSE(announcement->IsShown());
  // Asking anyway opens nothing.
  announcement->Show();
  // Both panels have to refuse by themselves here, as these calls don't go through the button.
  Find<EventShopPanel>()->Show();
  EXPECT_FALSE(announcement->IsShown());
  EXPECT_FALSE(Find<EventShopPanel>()->IsShown());
}

TEST_F(EventShopTest, AnnouncementOnceThenTheShopSellsTheEventsItems) {
  Fill(0, 0, false);
  // Enough for the helmet bought below, so the purchase isn't turned down for lack of coins.
  player->SetNumCoins(200);
  SeasonalEventManager::Instance()->ApplyRemoteSettings(EventOn());
  OpenGarage(80);

  EventShopButton* button = Find<EventShopButton>();
  ASSERT_TRUE(button->IsShowing());
  EXPECT_TRUE(button->redDot->activeInHierarchy());
  auto* announcement = Find<EventShopAnnouncementPanel>();
  ASSERT_TRUE(announcement->IsShown());  // the garage asked: never seen before
  // Being shown is what counts as viewed: the flag is already set before anything on the panel is
  // tapped.
  EXPECT_TRUE(SeasonalEventManager::Instance()->HasUserViewedAnnouncement());

  Tap(announcement->shopBtn);
  EXPECT_FALSE(announcement->IsShown());
  auto* shop = Find<EventShopPanel>();
  ASSERT_TRUE(shop->IsShown());
  Frames(60);
  ASSERT_NE(shop->Selection(), nullptr);
  EXPECT_EQ(shop->Selection()->Item()->id, "winterCrownHelmet");
  EXPECT_EQ(shop->Selection()->State(), EventShopItemState::IsPurchasable);
  EXPECT_TRUE(shop->timerBox->activeSelf());
  // Although many frames have run since the garage opened, the seconds are still exact, because
  // the replaced clock doesn't advance with frames.
  EXPECT_EQ(shop->daysText->text() + ":" + shop->hoursText->text() + ":" +
                shop->minutesText->text() + ":" + shop->secondsText->text(),
            "02:03:04:05");

  // Buying: the question, then the helmet is the player's and the coins are paid.
  HelmetData* crown = engine::AssetDatabase::Get<HelmetData>("CrownHelmet");
  ASSERT_NE(crown, nullptr);
  EXPECT_FALSE(player->Inventory->CheckForItem(crown));
  // Held across the purchase so that the later checks look at this same item, even while the shop
  // is hidden.
  EventShopItem* item = shop->Selection();
  Tap(item);
  ASSERT_NE(item->Dialog(), nullptr);
  // The shop steps aside while the question is open and comes back once it has been answered.
  EXPECT_FALSE(shop->IsShown());
  Tap(item->Dialog()->GetComponent<ConfirmationPanel>()->yesButton);
  Frames(30);
  EXPECT_TRUE(player->Inventory->CheckForItem(crown));
  // The price is read from the helmet's data, so a change of cost doesn't break the test while it
  // stays within 200.
  EXPECT_EQ(player->NumCoins(), 200 - crown->cost);
  EXPECT_TRUE(shop->IsShown());
  EXPECT_EQ(item->State(), EventShopItemState::Purchased);
  // A second tap on a bought item does nothing.
  Tap(item);
  EXPECT_EQ(item->Dialog(), nullptr);
  EXPECT_EQ(player->NumCoins(), 200 - crown->cost);

  // Looking at every item clears the red dot; the sticker is not on sale yet.
  for (int i = 0; i < 3; ++i) {
    Tap(shop->itemCarousel->nextButton.get());
    Frames(40);
  }
  EXPECT_EQ(shop->Selection()->Item()->id, "winterMoonSticker");
  EXPECT_EQ(shop->Selection()->State(), EventShopItemState::AvailableLater);
  EXPECT_TRUE(shop->timerBoxAlt->activeSelf());
  const int coins = player->NumCoins();
  Tap(shop->Selection());
  EXPECT_EQ(shop->Selection()->Dialog(), nullptr);
  EXPECT_EQ(player->NumCoins(), coins);
  // Reads the dot's own flag, not its state in the hierarchy, so a hidden parent can't make this
  // pass.
  EXPECT_FALSE(button->redDot->activeSelf());
  EXPECT_TRUE(SeasonalEventManager::Instance()->HasUserViewedAllEventItems());

  Tap(shop->closeBtn);
  EXPECT_FALSE(shop->IsShown());

  // Back in the garage later: the announcement is not asked for again.
  OpenGarage(80);
  // The viewed flag outlasts the reopening of the garage, while the button depends only on the
  // event and stays.
  EXPECT_FALSE(Find<EventShopAnnouncementPanel>()->IsShown());
  EXPECT_TRUE(Find<EventShopButton>()->IsShowing());
}

// With ZK_SHOT_DIR set, writes the announcement and the event shop at 16:9 and at 4:3.
// The shop's arrows never cover the items in view, at 16:9 and 4:3, in either reading direction.
TEST_F(EventShopTest, TheArrowsLeaveTheItemsInViewClear) {
  struct Case {
    int w, h;
    const char* language;
  };
  for (const Case& c :
       {Case{1280, 720, "en-gb"}, Case{1024, 768, "en-gb"}, Case{1024, 768, "ar"}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " " + c.language);
    // Each case starts over at its own screen size, so the clock, the player, the language and the
    // settings are put in place again before the garage opens.
    Fresh(c.w, c.h);
    SeasonalEventManager::SetClock([] { return kNow; });
    Fill(0, 0, false);
    Localiser::Instance()->SetSelectedLanguage(c.language);
    SeasonalEventManager::Instance()->ApplyRemoteSettings(EventOn());
    OpenGarage(80);
    Tap(Find<EventShopAnnouncementPanel>()->shopBtn);
    Frames(90);
    auto* shop = Find<EventShopPanel>();
    ASSERT_TRUE(shop->IsShown());
    // Gives a component's lower-left and upper-right corners, the order the comparison below
    // relies on.
    auto box = [](engine::Component* comp) {
      const auto k = dynamic_cast<engine::RectTransform*>(comp->transform())->GetWorldCorners();
      return std::pair<glm::vec2, glm::vec2>(glm::vec2(k[0]), glm::vec2(k[2]));
    };
    int arrows = 0;
    for (engine::Button* arrow :
         {shop->itemCarousel->previousButton.get(), shop->itemCarousel->nextButton.get()}) {
      if (arrow == nullptr || !arrow->gameObject()->activeInHierarchy()) continue;
      ++arrows;
      const auto a = box(arrow);
      for (engine::GameObject* item : shop->itemCarousel->Items()) {
        // Items shrunk below half size count as out of view, so an arrow may cover them.
        if (!item->activeInHierarchy() || item->transform()->localScale().x < 0.5f) continue;
        const auto b = box(item->transform());
        // Two boxes are apart when one ends before the other begins on either axis. Touching edges
        // are allowed: an arrow from x 0 to 100 is clear of an item from 100 to 300.
        const bool apart = a.second.x <= b.first.x || b.second.x <= a.first.x ||
                           a.second.y <= b.first.y || b.second.y <= a.first.y;
        EXPECT_TRUE(apart) << item->name() << " lies under an arrow";
      }
    }
    // Also keeps the loop honest: with no active arrow, nothing above would have been compared.
    EXPECT_EQ(arrows, 1) << "the first of several items shows one arrow";
  }
}

TEST_F(EventShopTest, Screenshots) {
  const char* dir = std::getenv("ZK_SHOT_DIR");
  // An unset and an empty variable both skip the test, so an ordinary run writes no files.
  if (dir == nullptr || *dir == '\0') GTEST_SKIP() << "set ZK_SHOT_DIR to write the pictures";
  for (auto [w, h] : {std::pair{1280, 720}, std::pair{1024, 768}}) {
    Fresh(w, h);
    SeasonalEventManager::SetClock([] { return kNow; });
    Fill(0, 0, false);
    player->SetNumCoins(100);
    SeasonalEventManager::Instance()->ApplyRemoteSettings(EventOn());
    OpenGarage(120);
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    engine::RenderSystem::instance()->RequestScreenshot(std::string(dir) + "/announcement-" + size +
                                                        ".png");
    // The picture is only requested above; these frames run before the next tap changes the
    // screen.
    Frames(2);
    Tap(Find<EventShopAnnouncementPanel>()->shopBtn);
    Frames(90);
    engine::RenderSystem::instance()->RequestScreenshot(std::string(dir) + "/eventshop-" + size +
                                                        ".png");
    Frames(2);
    Tap(Find<EventShopPanel>()->closeBtn);
    Frames(60);
    engine::RenderSystem::instance()->RequestScreenshot(std::string(dir) + "/garage-event-" + size +
                                                        ".png");
    Frames(2);
  }
}

}  // namespace
}  // namespace zk
