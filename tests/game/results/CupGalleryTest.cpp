#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/localisation/Localiser.h"
#include "game/results/CupData.h"
#include "game/results/CupGalleryButton.h"
#include "game/results/CupGalleryItem.h"
#include "game/results/CupGalleryPanel.h"
#include "game/ui/Carousel.h"
#include "tests/game/vehicle/GarageFixture.h"

namespace {

using testing_support::GarageFixture;
using zk::CupGalleryButton;
using zk::CupGalleryItem;
using zk::CupGalleryPanel;
using zk::GarageScreenController;

// What one gallery item shows: its cup's picture, the wins text when shown, and how opaque.
struct ItemView {
  engine::Sprite* picture;
  std::string text;  // empty when the text is hidden
  float alpha;
  bool operator==(const ItemView&) const = default;
};

class CupGalleryTest : public GarageFixture {
 protected:
  zk::CupData* Cup(std::size_t i) const { return config->Cups().at(i); }
  void Win(int slot, std::size_t cup, int times) {
    zk::VehicleStats& s = player->Stats.vehicleStats.GetOrAdd(Vehicle(slot)->name());
    for (int i = 0; i < times; ++i) s.WonCup(Cup(cup));
  }
  zk::VehicleData* Vehicle(int slot) const {
    return player->vehicleData.at(static_cast<std::size_t>(slot));
  }
  static CupGalleryButton* Button() { return engine::FindObjectOfType<CupGalleryButton>(); }
  static CupGalleryPanel* Panel() { return engine::FindObjectOfType<CupGalleryPanel>(); }
  static bool DotShown() { return Shown(Button()->redDot->transform()); }
  static bool ButtonShown() { return Button()->IsShowing() && Shown(Button()->cupGalleryBtn); }
  static std::vector<ItemView> Items() {
    std::vector<ItemView> out;
    for (CupGalleryItem* item : Panel()->Items())
      out.push_back({item->cupImage->sprite(),
                     Shown(item->textContainer->transform()) ? item->textElement->text() : "",
                     item->cupImage->color.a});
    return out;
  }
  bool SavedHasChanged(int slot) const {
    const auto save = SavedFile();
    if (!save || !save->stats) return false;
    const zk::VehicleStats* s = save->stats->vehicleStats.Find(Vehicle(slot)->name());
    return s != nullptr && s->hasChanged;
  }
  // Two vehicles: slot 0 has won the first cup twice and the third once (not yet seen),
  // slot 1 has won nothing.
  void TwoVehicles() {
    player->Inventory->ownedSlots = 0;
    Fill(0, 0, false);
    Fill(1, 1, false);
    Win(0, 0, 2);
    Win(0, 2, 1);
    tld->SetSelectedVehicle(Vehicle(0));
    zk::DataManager::Instance()->Save();
  }
};

TEST_F(CupGalleryTest, AVehicleWithCupWinsShowsThemAndOneWithoutHasNoButton) {
  ASSERT_GE(config->Cups().size(), 3u);
  TwoVehicles();
  GarageScreenController* garage = OpenGarage(90);
  ASSERT_NE(Button(), nullptr);
  ASSERT_NE(Panel(), nullptr);
  EXPECT_TRUE(errors.empty()) << errors.front();
  ASSERT_EQ(garage->carCarousel->CurrentIndex(), 0);
  // Dropped in on its place, with the dot for wins not seen yet.
  EXPECT_TRUE(ButtonShown());
  EXPECT_TRUE(DotShown());
  EXPECT_NEAR(Button()->transform()->localPosition().y, 0.0f, 0.01f);
  EXPECT_EQ(Button()->TotalWins(Vehicle(0)), 3);

  Tap(Button()->cupGalleryBtn, 90);
  CupGalleryPanel* panel = Panel();
  ASSERT_TRUE(panel->IsShowing());
  EXPECT_TRUE(Shown(panel->panel));
  EXPECT_EQ(panel->ShownVehicleData(), Vehicle(0));
  EXPECT_FALSE(DotShown());
  // One item per cup of the game, in its order: won cups bright with their count.
  EXPECT_EQ(Items(), (std::vector<ItemView>{{Cup(0)->CupSprite(), "x2", 1.0f},
                                            {Cup(1)->CupSprite(), "", 0.5f},
                                            {Cup(2)->CupSprite(), "x1", 1.0f}}));
  // The vehicle's team stands beside the panel, idling.
  ASSERT_TRUE(panel->charLeft->valid());
  ASSERT_TRUE(panel->charRight->valid());
  EXPECT_EQ(panel->charLeft->animationState()->GetCurrent(0)->animationName(), "idle");
  // Seen: the marker is cleared in the progress and on disk at once.
  EXPECT_FALSE(player->Stats.GetVehicleStats(Vehicle(0)).hasChanged);
  EXPECT_FALSE(SavedHasChanged(0));
  // The garage row takes no touches while the gallery is open, and a tap on the cover over
  // the race button does not race.
  EXPECT_FALSE(garage->carCarousel->RespondToTouch());
  Tap(garage->raceBtn);
  EXPECT_EQ(ActiveScene(), "2_GarageScene");

  Tap(panel->closeBtn);
  EXPECT_FALSE(panel->IsShowing());
  EXPECT_FALSE(Shown(panel->cover->transform()));
  EXPECT_TRUE(garage->carCarousel->RespondToTouch());
  // Opening it again shows the same three items, not six.
  Tap(Button()->cupGalleryBtn, 90);
  EXPECT_EQ(Items().size(), 3u);
  Tap(panel->closeBtn);

  // The vehicle without wins: the button lifts away and stays away.
  engine::InputInjector::Drag({900, 360}, {500, 360}, 20);
  Frames(60);
  ASSERT_EQ(garage->carCarousel->CurrentIndex(), 1);
  EXPECT_FALSE(Button()->IsShowing());
  EXPECT_FALSE(Shown(Button()->cupGalleryBtn));
  // Back on the winner: it drops in again, without the dot now.
  engine::InputInjector::Drag({300, 360}, {700, 360}, 20);
  Frames(90);
  ASSERT_EQ(garage->carCarousel->CurrentIndex(), 0);
  EXPECT_TRUE(ButtonShown());
  EXPECT_FALSE(DotShown());
  EXPECT_NEAR(Button()->transform()->localPosition().y, 0.0f, 0.01f);
}

TEST_F(CupGalleryTest, TheRedDotLastsUntilTheWinIsSeenAcrossRestarts) {
  TwoVehicles();
  // A win not looked at survives a restart.
  Stop();
  Start(1280, 720);
  OpenGarage(90);
  ASSERT_NE(Button(), nullptr);
  EXPECT_TRUE(ButtonShown());
  EXPECT_TRUE(DotShown());
  // Looked at, then the app is closed straight away: no dot on the next run, wins kept.
  Tap(Button()->cupGalleryBtn, 90);
  Stop();
  Start(1280, 720);
  OpenGarage(90);
  EXPECT_TRUE(ButtonShown());
  EXPECT_FALSE(DotShown());
  EXPECT_EQ(Button()->TotalWins(Vehicle(0)), 3);
  // A new win brings the dot back.
  Win(0, 1, 1);
  zk::DataManager::Instance()->Save();
  Stop();
  Start(1280, 720);
  OpenGarage(90);
  EXPECT_TRUE(DotShown());
  Tap(Button()->cupGalleryBtn, 90);
  EXPECT_EQ(Items(), (std::vector<ItemView>{{Cup(0)->CupSprite(), "x2", 1.0f},
                                            {Cup(1)->CupSprite(), "x1", 1.0f},
                                            {Cup(2)->CupSprite(), "x1", 1.0f}}));
}

TEST_F(CupGalleryTest, WinsOfACupTheGameNoLongerHasAreKeptButNotShown) {
  TwoVehicles();
  player->Stats.vehicleStats.GetOrAdd(Vehicle(1)->name()).cupStats.GetOrAdd("RetiredCup").numWins =
      4;
  zk::DataManager::Instance()->Save();
  Stop();
  Start(1280, 720);
  tld->SetSelectedVehicle(Vehicle(1));
  OpenGarage(90);
  ASSERT_TRUE(ButtonShown());
  Tap(Button()->cupGalleryBtn, 90);
  EXPECT_TRUE(errors.empty()) << errors.front();
  for (const ItemView& item : Items()) EXPECT_EQ(item.text, "");
  const auto save = SavedFile();
  ASSERT_TRUE(save && save->stats);
  const zk::VehicleStats* kept = save->stats->vehicleStats.Find(Vehicle(1)->name());
  ASSERT_NE(kept, nullptr);
  ASSERT_NE(kept->cupStats.Find("RetiredCup"), nullptr);
  EXPECT_EQ(kept->cupStats.Find("RetiredCup")->numWins, 4);
}

// With ZK_SHOT_DIR set, writes the garage with the gallery button and the open gallery at
// 16:9 and at 4:3, in English and in Arabic.
TEST_F(CupGalleryTest, Screenshots) {
  const char* dir = std::getenv("ZK_SHOT_DIR");
  if (dir == nullptr || *dir == '\0') GTEST_SKIP() << "set ZK_SHOT_DIR to write the pictures";
  for (auto [w, h] : {std::pair{1280, 720}, std::pair{1024, 768}}) {
    for (const char* code : {"en-gb", "ar"}) {
      Fresh(w, h);
      zk::Localiser::Instance()->SetSelectedLanguage(code);
      TwoVehicles();
      OpenGarage(90);
      const std::string size =
          std::string(code) + "-" + std::to_string(w) + "x" + std::to_string(h);
      auto shot = [&](const std::string& what) {
        engine::RenderSystem::instance()->RequestScreenshot(std::string(dir) + "/cupgallery-" +
                                                            what + "-" + size + ".png");
        Frames(2);
      };
      shot("button");
      Tap(Button()->cupGalleryBtn, 90);
      shot("open");
    }
  }
}

}  // namespace
