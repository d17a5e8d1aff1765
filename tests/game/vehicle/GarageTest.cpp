/*
 * Drives the real garage scene headless, by taps, drags and direct carousel moves, and checks the
 * controls on screen, the player data in memory and the save file. A test first prepares slots,
 * coins and prices through the fixture, then opens the garage, then lets frames run after its
 * actions so that animations and scene changes can finish. States turns the pedestals into words
 * that can be compared as a whole. A restart, by Fresh or by Stop and Start, fetches the player
 * and config pointers anew, so setup made before it has to be repeated unless it comes back from
 * the save.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/catalogue/VehicleBodyData.h"
#include "game/ui/Carousel.h"
#include "game/ui/CoinCounter.h"
#include "game/ui/ConfirmationPanel.h"
#include "game/ui/UIEvents.h"
#include "game/vehicle/CarPedestal.h"
#include "game/vehicle/GarageAnimController.h"
#include "game/vehicle/Vehicle.h"
#include "game/workshop/MakeSceneController.h"
#include "game/workshop/TeamMenuData.h"
#include "tests/game/vehicle/GarageFixture.h"

namespace {

using testing_support::GarageFixture;
using zk::CarPedestal;
using zk::GarageScreenController;

// "empty", "built", "locked" per pedestal, in carousel order.
std::vector<std::string> States(const GarageScreenController* garage) {
  std::vector<std::string> out;
  // A locked pedestal is tested for first, so it counts as locked whatever IsVacant says about it.
  for (CarPedestal* p : garage->Pedestals())
    out.push_back(p->IsPurchasable() ? "locked" : p->IsVacant() ? "empty" : "built");
  return out;
}

class GarageTest : public GarageFixture {
 protected:
  // Three free slots, two for sale at 50 and 100 (the third price is never charged).
  void SmallShop() {
    // Gives 3 + owned pedestals, plus a locked one at the end while owned is below 2. The locked
    // one costs slotCosts[owned], so 50 first, then 100. The tests call this before the garage
    // opens.
    config->freeSlots = 3;
    config->maxOwnedSlots = 2;
    config->slotCosts = {50, 100, 150};
  }
  zk::ConfirmationPanel* Dialog() const {
    return engine::FindObjectOfType<zk::ConfirmationPanel>();
  }
};

TEST_F(GarageTest, ANewPlayersFirstVisit) {
  ASSERT_FALSE(SaveExists());
  GarageScreenController* garage = OpenGarage();
  ASSERT_NE(garage, nullptr);
  EXPECT_TRUE(errors.empty()) << errors.front();
  // The visit itself writes the progress.
  EXPECT_TRUE(SaveExists());
  EXPECT_EQ(States(garage), (std::vector<std::string>{"empty", "empty", "empty", "locked"}));
  EXPECT_EQ(garage->carCarousel->CurrentIndex(), 0);
  EXPECT_TRUE(Shown(garage->makeBtn));
  EXPECT_TRUE(garage->MakeButtonPulsing());
  EXPECT_FALSE(Shown(garage->arrowLeftBtn));
  EXPECT_FALSE(Shown(garage->arrowRightBtn));
  EXPECT_FALSE(Shown(garage->buyBtn));
  // With nothing built on the chosen pedestal the race panel rests at its out position.
  EXPECT_FLOAT_EQ(garage->racePanel->anchoredPosition().y, GarageScreenController::kRacePanelOutY);
  auto* coins = engine::FindObjectOfType<zk::CoinCounter>();
  ASSERT_NE(coins, nullptr);
  EXPECT_EQ(coins->text->text(), std::to_string(player->NumCoins()));
}

TEST_F(GarageTest, SlotStatesFollowTheSlotsBoughtAndBuilt) {
  struct Case {
    const char* name;
    int owned;
    std::vector<int> built;
    std::vector<std::string> states;
    int price;  // of the locked pedestal; 0 when none
  };
  const std::vector<Case> cases = {
      {"nothing bought", 0, {}, {"empty", "empty", "empty", "locked"}, 50},
      {"one bought, two built", 1, {0, 3}, {"built", "empty", "empty", "built", "locked"}, 100},
      {"all bought: none to buy", 2, {4}, {"empty", "empty", "empty", "empty", "built"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set within the loop because Fresh, at the end of each round, starts the game again and
    // fetches config and player anew.
    SmallShop();
    player->Inventory->ownedSlots = c.owned;
    for (int slot : c.built) Fill(slot, slot, slot % 2 == 0);
    GarageScreenController* garage = OpenGarage();
    ASSERT_NE(garage, nullptr);
    EXPECT_EQ(States(garage), c.states);
    CarPedestal* last = garage->Pedestals().back();
    // The locked pedestal, when there is one, is the last. With one slot bought the price is the
    // second entry, 100.
    EXPECT_EQ(last->IsPurchasable() ? last->price : 0, c.price);
    for (CarPedestal* p : garage->Pedestals())
      EXPECT_EQ(static_cast<bool>(p->vehicle), !p->IsVacant());
    Fresh();
  }
}

TEST_F(GarageTest, BuyingASlotWithExactlyEnoughCoins) {
  SmallShop();
  player->SetNumCoins(50);
  GarageScreenController* garage = OpenGarage();
  // Index 3 is the first pedestal after the three free slots, the one for sale.
  garage->carCarousel->SetIndex(3);
  Frames(30);
  ASSERT_TRUE(Shown(garage->buyBtn));
  EXPECT_EQ(garage->pricetagText->text(), "50");
  Tap(garage->buyBtn);
  zk::ConfirmationPanel* dialog = Dialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->textField->text(), "Are you sure?");
  // The open dialog must hold the row still, or a touch could move it to another pedestal while
  // the purchase is pending.
  EXPECT_FALSE(garage->carCarousel->RespondToTouch());
  Tap(dialog->yesButton, 60);
  EXPECT_EQ(Dialog(), nullptr);
  EXPECT_EQ(player->NumCoins(), 0);
  EXPECT_EQ(engine::FindObjectOfType<zk::CoinCounter>()->text->text(), "0");
  EXPECT_EQ(player->Inventory->ownedSlots, 1);
  EXPECT_EQ(States(garage),
            (std::vector<std::string>{"empty", "empty", "empty", "empty", "locked"}));
  EXPECT_EQ(garage->Pedestals().back()->price, 100);
  // The row still stands on index 3, which is now an empty slot, so the buy button gives way to
  // the make button.
  EXPECT_TRUE(Shown(garage->makeBtn));
  EXPECT_FALSE(Shown(garage->buyBtn));
  EXPECT_TRUE(garage->carCarousel->RespondToTouch());
  // The purchase is on disk at once.
  auto saved = SavedFile();
  ASSERT_TRUE(saved && saved->inventory);
  EXPECT_EQ(saved->inventory->ownedSlots, 1);
  EXPECT_EQ(saved->coinCount, 0);

  // Buying the last one leaves nothing for sale.
  player->SetNumCoins(100);
  // Slot 4 is the second one for sale. Buying it brings ownedSlots to 2, the maximum, so no locked
  // pedestal follows.
  garage->carCarousel->SetIndex(4);
  Frames(30);
  Tap(garage->buyBtn);
  Tap(Dialog()->yesButton, 60);
  EXPECT_EQ(States(garage),
            (std::vector<std::string>{"empty", "empty", "empty", "empty", "empty"}));
}

TEST_F(GarageTest, TooFewCoinsShakesTheBuyButtonAndChangesNothing) {
  SmallShop();
  // One coin short of the price of 50.
  player->SetNumCoins(49);
  GarageScreenController* garage = OpenGarage();
  garage->carCarousel->SetIndex(3);
  Frames(30);
  const glm::vec2 rest =
      dynamic_cast<engine::RectTransform*>(garage->buyBtn->transform())->anchoredPosition();
  // Ten frames are 0.2 s at the fixture's 0.02 s step, short enough to catch the button in
  // mid-shake; the default of 30 might find it at rest.
  Tap(garage->buyBtn, 10);
  EXPECT_EQ(Dialog(), nullptr);
  EXPECT_NE(dynamic_cast<engine::RectTransform*>(garage->buyBtn->transform())->anchoredPosition(),
            rest);
  Frames(60);
  // Compared exactly: the shake has to put back the very position it started from, or repeated
  // taps would make the button drift.
  EXPECT_EQ(dynamic_cast<engine::RectTransform*>(garage->buyBtn->transform())->anchoredPosition(),
            rest);
  EXPECT_EQ(player->NumCoins(), 49);
  EXPECT_EQ(player->Inventory->ownedSlots, 0);
  EXPECT_EQ(States(garage), (std::vector<std::string>{"empty", "empty", "empty", "locked"}));

  // Saying no in the dialog changes nothing either.
  player->SetNumCoins(50);
  Tap(garage->buyBtn);
  ASSERT_NE(Dialog(), nullptr);
  Tap(Dialog()->noButton, 60);
  EXPECT_EQ(Dialog(), nullptr);
  EXPECT_EQ(player->NumCoins(), 50);
  EXPECT_EQ(player->Inventory->ownedSlots, 0);
  EXPECT_TRUE(garage->carCarousel->RespondToTouch());
}

TEST_F(GarageTest, DeletingTheOnlyVehicleAfterConfirmingSavesAnEmptyGarage) {
  Fill(0, 0, true);
  // 80 frames, 1.6 s, give the race panel time to arrive; the check below wants its exact in
  // position.
  GarageScreenController* garage = OpenGarage(80);
  ASSERT_EQ(States(garage)[0], "built");
  EXPECT_FLOAT_EQ(garage->racePanel->anchoredPosition().y, GarageScreenController::kRacePanelInY);
  EXPECT_TRUE(Shown(garage->arrowRightBtn));
  EXPECT_FALSE(Shown(garage->makeBtn));

  // No first: the vehicle stays.
  Tap(garage->deleteBtn);
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_EQ(Dialog()->textField->text(), "Delete this car?");
  Tap(Dialog()->noButton, 40);
  EXPECT_EQ(States(garage)[0], "built");
  EXPECT_FLOAT_EQ(garage->racePanel->anchoredPosition().y, GarageScreenController::kRacePanelInY);

  Tap(garage->deleteBtn);
  Tap(Dialog()->yesButton, 40);
  EXPECT_EQ(Dialog(), nullptr);
  EXPECT_EQ(States(garage)[0], "empty");
  EXPECT_FALSE(garage->Pedestals()[0]->vehicle);
  EXPECT_TRUE(Shown(garage->makeBtn));
  EXPECT_FLOAT_EQ(garage->racePanel->anchoredPosition().y, GarageScreenController::kRacePanelOutY);
  auto saved = SavedFile();
  ASSERT_TRUE(saved && saved->vehicles);
  // The test makes no save call itself, so finding no valid vehicle on disk shows that deleting
  // writes the file.
  for (const auto& v : *saved->vehicles) EXPECT_FALSE(v.IsValid());

  // After a restart the garage is a new player's again.
  Stop();
  // Not Fresh, which would take a new folder: this run has to read the file just written.
  Start(1280, 720);
  EXPECT_FALSE(player->HasMadeVehicle());
}

TEST_F(GarageTest, AReturningPlayersPaintedVehiclesComeBackFromTheSave) {
  player->Inventory->ownedSlots = 2;
  // Slot 4 exists because 3 free and 2 bought make five. Slot 1 stays unpainted, so both finishes
  // go through the file.
  for (int slot : {0, 1, 2, 4}) Fill(slot, slot, slot != 1);
  // The choice is saved with the progress: after the restart the row opens on index 4.
  tld->SetSelectedVehicle(player->vehicleData[4]);
  zk::DataManager::Instance()->Save();
  // Another run on the same folder: everything the garage shows comes from the file.
  Stop();
  Start(1280, 720);
  GarageScreenController* garage = OpenGarage();
  EXPECT_TRUE(errors.empty()) << errors.front();
  EXPECT_EQ(States(garage),
            (std::vector<std::string>{"built", "built", "built", "empty", "built", "locked"}));
  EXPECT_EQ(garage->carCarousel->CurrentIndex(), 4);
  for (int slot : {0, 1, 2, 4}) {
    SCOPED_TRACE(slot);
    zk::Vehicle* v = garage->Pedestals()[static_cast<std::size_t>(slot)]->vehicle.get();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->isUserSkin, slot != 1);
    EXPECT_EQ(static_cast<bool>(v->userPaintedTexture), slot != 1);
  }
}

TEST_F(GarageTest, OpensOnTheSelectedVehicleWithItsTeamBesideIt) {
  Fill(0, 0, false);
  // The row now reads built, empty, built, locked. The drags below walk it from 2 to 3, back to 1
  // and then on to 0.
  Fill(2, 1, true);
  tld->SetSelectedVehicle(player->vehicleData[2]);
  GarageScreenController* garage = OpenGarage(120);
  EXPECT_EQ(garage->carCarousel->CurrentIndex(), 2);
  zk::GarageAnimController* anim = garage->animController;
  ASSERT_NE(anim, nullptr);
  ASSERT_NE(anim->SelectedData(), nullptr);
  EXPECT_EQ(anim->SelectedData()->team, player->vehicleData[2]->team);
  EXPECT_TRUE(anim->IsIn());
  EXPECT_TRUE(anim->charLeft->valid());
  // Up and chatting: the left one calls first, at once, then every ten seconds or so.
  EXPECT_GE(anim->ChatsPlayed(), 1);

  // An overlay panel (the event shop, the cup gallery) stops the row and gives it back.
  garage->uiEvents->DisableTouchControl();
  // No frame runs between the event and the check, so the row must react within the call.
  EXPECT_FALSE(garage->carCarousel->RespondToTouch());
  EXPECT_FALSE(Shown(garage->arrowLeftBtn));
  garage->uiEvents->EnableTouchControls();
  EXPECT_TRUE(garage->carCarousel->RespondToTouch());
  EXPECT_TRUE(Shown(garage->arrowLeftBtn));

  // A drag to the left steps to the next pedestal, the locked one: the team leaves.
  engine::InputInjector::Drag({900, 360}, {500, 360}, 20);
  Frames(40);
  EXPECT_EQ(garage->carCarousel->CurrentIndex(), 3);
  EXPECT_EQ(anim->SelectedData(), nullptr);
  EXPECT_TRUE(Shown(garage->buyBtn));
  EXPECT_FALSE(Shown(garage->makeBtn));
  // Two drags to the right: the empty slot 1 (no pulse: this player has made a vehicle)...
  for (int i = 0; i < 2; ++i) {
    // One drag moves the row by one pedestal, so it takes two from 3 to 1, past the vehicle in
    // slot 2.
    engine::InputInjector::Drag({300, 360}, {700, 360}, 20);
    Frames(40);
  }
  EXPECT_EQ(garage->carCarousel->CurrentIndex(), 1);
  EXPECT_TRUE(Shown(garage->makeBtn));
  EXPECT_FALSE(garage->MakeButtonPulsing());
  // ...then slot 0, whose team comes in.
  engine::InputInjector::Drag({300, 360}, {700, 360}, 20);
  Frames(120);
  EXPECT_EQ(garage->carCarousel->CurrentIndex(), 0);
  ASSERT_NE(anim->SelectedData(), nullptr);
  EXPECT_EQ(anim->SelectedData()->team, player->vehicleData[0]->team);
}

TEST_F(GarageTest, ButtonsLeadToTheirScenesAndBackReturns) {
  struct Case {
    const char* name;
    bool built;
    std::string target;
  };
  const std::vector<Case> cases = {
      {"make", false, "3_TeamSelectScene"},
      {"edit", true, "4_MakeScene"},
      {"race", true, "8_ModeSelect"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The make button shows on an empty slot, so slot 1 is filled just for edit and race.
    if (c.built) Fill(1, 2, true);
    GarageScreenController* garage = OpenGarage();
    garage->carCarousel->SetIndex(1);
    Frames(40);
    engine::Button* button = c.target == "3_TeamSelectScene" ? garage->makeBtn
                             : c.target == "4_MakeScene"     ? garage->editBtn
                                                             : garage->raceBtn;
    Tap(button, 120);
    EXPECT_EQ(ActiveScene(), c.target);
    // The slot's data is handed over as the selection even when nothing is built in it.
    EXPECT_EQ(tld->SelectedVehicle(), player->vehicleData[1]);
    if (c.target == "4_MakeScene") {
      // The workshop has no way straight back: it opens on the wheels of the vehicle to edit.
      auto* make = engine::FindObjectOfType<zk::MakeSceneController>();
      ASSERT_NE(make, nullptr);
      EXPECT_TRUE(make->IsEditMode);
      EXPECT_EQ(make->CurrIndex, 1);
      // The restart at the end of the loop is skipped by continue, so it is done here.
      Fresh();
      continue;
    }
    auto* back = engine::GameObject::Find("BackButton");
    ASSERT_NE(back, nullptr);
    Tap(back->GetComponent<engine::Button>(), 120);
    EXPECT_EQ(ActiveScene(), "2_GarageScene");
    // Back in the garage, on the slot that was chosen.
    ASSERT_NE(Garage(), nullptr);
    // In the make case nothing was built, so slot 1 is still empty and the row opens at 0.
    EXPECT_EQ(Garage()->carCarousel->CurrentIndex(), c.built ? 1 : 0);
    Fresh();
  }
}

TEST_F(GarageTest, AVehicleThatCannotBeBuiltStandsAsAnEmptySlot) {
  Fill(0, 0, false);
  // A body whose template is missing: the pedestal shows an empty slot, nothing breaks.
  zk::VehicleData* data = player->vehicleData[0];
  auto* body = data->body;
  ASSERT_NE(body, nullptr);
  const std::string kept = body->bodyTemplate;
  // Changed after Fill and before the garage opens, so the slot holds a finished design and just
  // the pedestal's build fails.
  body->bodyTemplate = "NoSuchBody";
  GarageScreenController* garage = OpenGarage();
  EXPECT_EQ(States(garage)[0], "empty");
  body->bodyTemplate = kept;
  // The slot's saved vehicle is kept, not lost.
  EXPECT_TRUE(data->IsValid());
}

}  // namespace

// With ZK_SHOT_DIR set, writes the garage of a new player, of a player with one vehicle and of
// one with many painted vehicles, at 16:9 and at 4:3, to look at.
TEST_F(GarageTest, Screenshots) {
  const char* dir = std::getenv("ZK_SHOT_DIR");
  // An empty variable counts as unset.
  if (dir == nullptr || *dir == '\0') GTEST_SKIP() << "set ZK_SHOT_DIR to write the pictures";
  struct Size {
    int w, h;
  };
  for (Size size : {Size{1280, 720}, Size{1024, 768}}) {
    for (int vehicles : {0, 1, 5}) {
      // The window size is set at start-up, so each picture gets its own run, which also begins
      // with an empty private folder.
      Fresh(size.w, size.h);
      // Five vehicles need slots 0 to 4, two more than the three free ones; three bought leave
      // slot 5 empty in the picture.
      player->Inventory->ownedSlots = vehicles > 3 ? 3 : 0;
      for (int i = 0; i < vehicles; ++i) Fill(i, i, i != 1);
      // The full garage opens on slot 1, the unpainted vehicle, with neighbours on both sides.
      if (vehicles > 1) tld->SetSelectedVehicle(player->vehicleData[1]);
      OpenGarage(150);
      const std::string path = std::string(dir) + "/garage-" + std::to_string(vehicles) + "-" +
                               std::to_string(size.w) + "x" + std::to_string(size.h) + ".png";
      engine::RenderSystem::instance()->RequestScreenshot(path);
      // The request is met while frames run, so two of them pass before the file is looked for.
      Frames(2);
      EXPECT_TRUE(std::filesystem::exists(path)) << path;
    }
  }
}
