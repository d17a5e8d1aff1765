/*
 * Lets the garage, helmet, team selection and workshop scenes go idle and checks where the hint
 * hand goes. The tests shorten the idle timer's limits after the scene has loaded, run frames
 * until the timer reports idle, then give the hand about two seconds to travel. Its position is
 * compared in screen coordinates with the middle of the expected target, lowered by the hand's own
 * offset. Player actions in between, such as pressing an arrow or putting on a helmet, must end a
 * hint or change what the next one points at.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/InputInjector.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/catalogue/HelmetData.h"
#include "game/localisation/Localiser.h"
#include "game/results/LevelData.h"
#include "game/results/WorldData.h"
#include "game/ui/Carousel.h"
#include "game/ui/HandPrompt.h"
#include "game/ui/IdlePromptsGarage.h"
#include "game/ui/IdlePromptsHelmet.h"
#include "game/ui/IdlePromptsTeamSelect.h"
#include "game/ui/IdleTimer.h"
#include "game/vehicle/GarageScreenController.h"
#include "game/vehicle/MakeVehicle.h"
#include "game/vehicle/Vehicle.h"
#include "game/vehicle/WheelSlot.h"
#include "game/workshop/CarouselItemPaintBrush.h"
#include "game/workshop/DraggableBuyable.h"
#include "game/workshop/HelmetCarouselItem.h"
#include "game/workshop/HelmetSceneController.h"
#include "game/workshop/MakeSceneController.h"
#include "game/workshop/PaintStation.h"
#include "game/workshop/WheelStation.h"
#include "tests/game/vehicle/GarageFixture.h"

namespace {

using testing_support::GarageFixture;

class IdlePromptsTest : public GarageFixture {
 protected:
  // Turns seconds into frames of 0.02 s. Adding a half before the cast rounds to the nearest
  // frame, so 2.1 s gives 105 frames even if the float division lands just under that.
  void Seconds(float s) { Frames(static_cast<int>(s / 0.02f + 0.5f)); }
  zk::IdleTimer* Timer() const { return zk::IdleTimer::Instance(); }
  static zk::HandPrompt* Hand() { return engine::FindObjectOfType<zk::HandPrompt>(); }
  // Where the hand is on the screen now.
  static glm::vec2 HandAt() {
    glm::vec3 p = Hand()->transform()->position();
    return {p.x, p.y};
  }
};

TEST_F(IdlePromptsTest, TheTimerWaitsTheGraceAndTheLimitThenSaysIdleOnce) {
  struct Case {
    const char* name;
    bool madeVehicle;
  };
  // The two limits differ so that picking the wrong one shows up: a player without a vehicle gets
  // 10 s, one who has made a vehicle gets 20 s.
  for (const Case& c : {Case{"no vehicle yet", false}, Case{"a vehicle made", true}}) {
    SCOPED_TRACE(c.name);
    if (c.madeVehicle) Fill(0, 1, false);
    OpenGarage(1);
    zk::IdleTimer* timer = Timer();
    ASSERT_NE(timer, nullptr);
    timer->idleTimeMax = 10.0f;
    timer->idleTimePostOnboardingMax = 20.0f;
    int starts = 0;
    // The listener refers to a local counter, so it has to be removed under the same key before
    // this pass of the loop ends.
    timer->onIdleStart.Add(this, [&starts] { ++starts; });
    const float limit = c.madeVehicle ? 20.0f : 10.0f;
    // Five seconds of grace after the scene load, then the limit.
    Seconds(zk::IdleTimer::kGraceSeconds + limit - 0.5f);
    EXPECT_FALSE(timer->IsIdle);
    Seconds(1.0f);
    EXPECT_TRUE(timer->IsIdle);
    // Staying idle for ten more seconds must not raise the event again.
    Seconds(10.0f);
    EXPECT_EQ(starts, 1);
    // A reset starts over without grace; disabling stops the count.
    timer->ResetIdleTime();
    EXPECT_FALSE(timer->IsIdle);
    timer->DisableIdle();
    // Longer than the full limit, so a timer that was still counting would have turned idle by
    // now.
    Seconds(limit + 10.0f);
    EXPECT_FALSE(timer->IsIdle);
    timer->onIdleStart.Remove(this);
    Fresh();
  }
}

TEST_F(IdlePromptsTest, TheGarageHandTapsMakeForANewPlayerAndRaceForOneVehicle) {
  struct Case {
    const char* name;
    int vehicles;
    const char* button;
  };
  for (const Case& c : {Case{"new player", 0, "make"}, Case{"one vehicle", 1, "race"}}) {
    SCOPED_TRACE(c.name);
    for (int i = 0; i < c.vehicles; ++i) Fill(i, 1, false);
    zk::GarageScreenController* garage = OpenGarage(1);
    ASSERT_NE(garage, nullptr);
    // Both limits get the same value, so the wait below fits the new player and the owner of a
    // vehicle alike.
    Timer()->idleTimeMax = 3.0f;
    Timer()->idleTimePostOnboardingMax = 3.0f;
    // Grace plus the 3 s limit, with 0.2 s to spare; the hand has only just set off when it is
    // checked.
    Seconds(zk::IdleTimer::kGraceSeconds + 3.2f);
    ASSERT_TRUE(Timer()->IsIdle);
    ASSERT_NE(Hand(), nullptr);
    EXPECT_TRUE(Hand()->IsRunning());
    // Two seconds later the hand has reached the button (just below its middle) and presses.
    Seconds(2.1f);
    // The casts give both branches one common type, which the conditional expression needs.
    engine::Component* target = std::string(c.button) == "make"
                                    ? static_cast<engine::Component*>(garage->makeBtn)
                                    : static_cast<engine::Component*>(garage->raceBtn);
    // The hand stops a fixed distance below the target's middle, so the same distance is taken off
    // the height here.
    const glm::vec2 aim = ScreenCentre(target) - glm::vec2(0.0f, zk::HandPrompt::kAboveTarget);
    EXPECT_NEAR(glm::distance(HandAt(), aim), 0.0f, 2.0f);
    // Touching the row ends the hint at once; the next one waits a whole idle period.
    garage->carCarousel->Next();
    Seconds(0.6f);
    EXPECT_FALSE(Timer()->IsIdle);
    EXPECT_FALSE(Hand()->IsRunning());
    // The 0.6 s above must cover the whole fade, as the picture has to be fully transparent by
    // now.
    EXPECT_NEAR(Hand()->handImage->color.a, 0.0f, 0.01f);
    Fresh();
  }
}

// With the first world done and a second vehicle to look at, the hand shows the arrow that steps
// along the row: the right one, the left one when the row reads right to left.
TEST_F(IdlePromptsTest, TheGarageHandShowsTheForwardArrowInEitherReadingDirection) {
  for (const char* code : {"en-gb", "ar"}) {
    SCOPED_TRACE(code);
    zk::Localiser::Instance()->SetSelectedLanguage(code);
    Fill(0, 1, false);
    Fill(1, 1, false);
    // Unlocking all levels of this world is how the test sets up a finished first world; the
    // assertion after it confirms that the player data agrees.
    for (zk::LevelData* level : player->wordData.at(1)->LevelData) level->isLocked = false;
    ASSERT_TRUE(player->HasCompletedWorld1());
    zk::GarageScreenController* garage = OpenGarage(1);
    ASSERT_NE(garage, nullptr);
    // Starts at the first of the two vehicles, so that there is a step forward to point at.
    garage->carCarousel->SetIndex(0, true);
    Timer()->idleTimeMax = 3.0f;
    Timer()->idleTimePostOnboardingMax = 3.0f;
    Seconds(zk::IdleTimer::kGraceSeconds + 3.2f);
    ASSERT_TRUE(Timer()->IsIdle);
    Seconds(2.1f);
    engine::Button* forward = garage->carCarousel->ForwardArrow();
    ASSERT_TRUE(Shown(forward));
    // The sign of the inward direction: +1 when the arrow sits at the left edge and inward is to
    // the right, -1 when it is the other way round.
    const float rtl = std::string(code) == "ar" ? 1.0f : -1.0f;
    // The arrow must be in the left half of the screen exactly when the row reads right to left;
    // 640 is taken as the middle.
    EXPECT_EQ(ScreenCentre(forward).x<640.0f, rtl> 0.0f);
    // The hand is over the arrow's inner half.
    EXPECT_LT(std::fabs(HandAt().x - ScreenCentre(forward).x), 120.0f);
    // Multiplying by the sign makes an inward offset positive in both directions: a hand 30 to the
    // left of the right-hand arrow gives -30 times -1, which is 30.
    EXPECT_GT((HandAt().x - ScreenCentre(forward).x) * rtl, 0.0f);
    // Pressing it counts as having found the row.
    forward->Press();
    Seconds(0.6f);
    EXPECT_EQ(garage->carCarousel->CurrentIndex(), 1);
    Fresh();
  }
}

TEST_F(IdlePromptsTest, TheHelmetHandCarriesTheCentredHelmetToTheHeadsUntilOneIsOn) {
  // The vehicle is chosen before the scene loads, so the scene starts with one selected.
  tld->SetSelectedVehicle(player->vehicleData.front());
  engine::SceneManager::LoadScene("4.5_HelmetScene");
  Frames(2);
  Timer()->idleTimeMax = 2.0f;
  Seconds(zk::IdleTimer::kGraceSeconds + 2.2f);
  auto* scene = engine::FindObjectOfType<zk::HelmetSceneController>();
  ASSERT_NE(scene, nullptr);
  ASSERT_TRUE(Timer()->IsIdle);
  // Halfway through the hand's journey, while it should still be carrying the picture.
  Seconds(1.0f);
  // The dragged picture is the centred helmet, half transparent, travelling with the hand.
  ASSERT_NE(Hand()->draggedImage, nullptr);
  EXPECT_TRUE(Hand()->draggedImage->gameObject()->activeInHierarchy());
  EXPECT_FLOAT_EQ(Hand()->draggedImage->color.a, 0.5f);
  EXPECT_EQ(Hand()->draggedImage->sprite(), scene->CurrCarouselItem->Helmet()->SelectionImage());
  // Once a helmet is on, the next hints point at the continue button.
  scene->SetHelmet(scene->CurrCarouselItem->Helmet());
  Timer()->idleTimeMax = 1.0f;
  // The grace belongs to the scene load and is over, so this only has to outlast the new 1 s
  // limit.
  Seconds(1.5f);
  ASSERT_TRUE(Timer()->IsIdle);
  Seconds(2.2f);
  const glm::vec2 aim =
      ScreenCentre(scene->continueButton.get()) - glm::vec2(0.0f, zk::HandPrompt::kAboveTarget);
  EXPECT_NEAR(glm::distance(HandAt(), aim), 0.0f, 2.0f);
  // Pointing at a button carries nothing, so the picture from the earlier drag must be gone.
  EXPECT_FALSE(Hand()->draggedImage->gameObject()->activeInHierarchy());
}

}  // namespace

namespace {

using testing_support::GarageFixture;

class IdlePromptsScreensTest : public GarageFixture {
 protected:
  void Seconds(float s) { Frames(static_cast<int>(s / 0.02f + 0.5f)); }
  static zk::HandPrompt* Hand() { return engine::FindObjectOfType<zk::HandPrompt>(); }
  static glm::vec2 HandAt() {
    glm::vec3 p = Hand()->transform()->position();
    return {p.x, p.y};
  }
  // Brings the timer to idle from a known start. Setting both limits makes the number of vehicles
  // irrelevant, and the reset discards time already counted, so a wait after this call measures
  // the new hint. With the default limit it runs 55 frames. A failed assertion here leaves only
  // this helper, and the calling test carries on.
  void IdleNow(float limit = 1.0f) {
    zk::IdleTimer* timer = zk::IdleTimer::Instance();
    timer->idleTimeMax = limit;
    timer->idleTimePostOnboardingMax = limit;
    timer->ResetIdleTime();
    Seconds(limit + 0.1f);
    ASSERT_TRUE(timer->IsIdle);
  }
};

TEST_F(IdlePromptsScreensTest, TeamSelectionPointsAtTheArrowThenAtPlay) {
  tld->SetSelectedVehicle(player->vehicleData.front());
  engine::SceneManager::LoadScene("3_TeamSelectScene");
  Seconds(2.0f);
  auto* prompts = engine::FindObjectOfType<zk::IdlePromptsTeamSelect>();
  ASSERT_NE(prompts, nullptr);
  IdleNow();
  Seconds(2.1f);
  // Half the arrow's width to its left, just below its middle.
  auto* arrow = dynamic_cast<engine::RectTransform*>(prompts->arrowBtn->transform());
  glm::vec2 aim = ScreenCentre(prompts->arrowBtn.get()) -
                  glm::vec2(arrow->rect().width * 0.5f, zk::HandPrompt::kAboveTarget);
  EXPECT_NEAR(glm::distance(HandAt(), aim), 0.0f, 2.0f);
  Tap(prompts->arrowBtn.get(), 60);
  // This flag is what moves the next hint from the arrow to the play button.
  EXPECT_TRUE(prompts->arrowPressed);
  IdleNow();
  Seconds(2.1f);
  aim = ScreenCentre(prompts->tickBtn.get()) - glm::vec2(0.0f, zk::HandPrompt::kAboveTarget);
  EXPECT_NEAR(glm::distance(HandAt(), aim), 0.0f, 2.0f);
}

TEST_F(IdlePromptsScreensTest, TheWorkshopHandDragsAWheelToTheRearAxleFirst) {
  tld->SetSelectedVehicle(player->vehicleData.front());
  engine::SceneManager::LoadScene("4_MakeScene");
  Seconds(2.5f);
  auto* make = engine::FindObjectOfType<zk::MakeSceneController>();
  ASSERT_NE(make, nullptr);
  Tap(make->continueBtn.get(), 250);
  // The cast confirms that continuing has reached the wheel station, which the rest of the test
  // depends on.
  ASSERT_NE(dynamic_cast<zk::WheelStation*>(make->CurrentStation()), nullptr);
  Seconds(2.0f);
  IdleNow();
  Seconds(1.0f);
  ASSERT_TRUE(Hand()->IsRunning());
  EXPECT_TRUE(Hand()->draggedImage->gameObject()->activeInHierarchy());
  // By the end of the drag the hand is at the rear axle (which settles a little on its spring
  // while the hand travels).
  Seconds(2.2f);
  zk::Vehicle* vehicle = make->makeVehicle->vehicle;
  // The axle is placed in the world and the hand on the screen, so the axle is projected before
  // the two are compared. The wide tolerance of 12 allows for the spring.
  const glm::vec3 rear =
      zk::IdlePrompts::ScreenOfWorld(vehicle->rearWheelSlot->transform()->position());
  EXPECT_NEAR(
      glm::distance(HandAt(), glm::vec2(rear) - glm::vec2(0.0f, zk::HandPrompt::kAboveTarget)),
      0.0f, 12.0f);
}

}  // namespace

namespace {

// Adds nothing to its base; it gives the paint test a suite name of its own while keeping the
// helpers.
class IdlePromptsPaintTest : public IdlePromptsScreensTest {};

TEST_F(IdlePromptsPaintTest, AtThePaintStationTheHandPicksAPaintFirst) {
  tld->SetSelectedVehicle(player->vehicleData.front());
  engine::SceneManager::LoadScene("4_MakeScene");
  Seconds(2.5f);
  auto* make = engine::FindObjectOfType<zk::MakeSceneController>();
  ASSERT_NE(make, nullptr);
  Tap(make->continueBtn.get(), 250);
  auto* wheels = dynamic_cast<zk::WheelStation*>(make->CurrentStation());
  ASSERT_NE(wheels, nullptr);
  Seconds(2.0f);
  zk::Vehicle* vehicle = make->makeVehicle->vehicle;
  // Fits a wheel to each slot in turn. Carousel entries without a picture, or with one that can't
  // be dragged, are passed over, and the break stops after the first wheel that was dragged.
  for (zk::WheelSlot* slot : {vehicle->frontWheelSlot, vehicle->rearWheelSlot}) {
    auto items = wheels->partCarousel->Items();
    for (std::size_t i = 0; i < items.size(); ++i) {
      auto* picture = items[i]->GetComponentInChildren<zk::DraggableBuyable>();
      if (picture == nullptr || !picture->canDrag) continue;
      // The wheel is brought to the selected place and given time to settle, so that the drag
      // starts from where its picture really is.
      wheels->partCarousel->SetIndex(static_cast<int>(i), true);
      Frames(20);
      const glm::vec3 to = zk::IdlePrompts::ScreenOfWorld(slot->transform()->position());
      engine::InputInjector::Drag(ScreenCentre(picture), glm::vec2(to), 12);
      Frames(60);
      break;
    }
  }
  Seconds(1.0f);
  Tap(make->continueBtn.get(), 250);
  auto* paint = dynamic_cast<zk::PaintStation*>(make->CurrentStation());
  ASSERT_NE(paint, nullptr);
  Seconds(2.0f);
  // The hint under test is the one for a player who hasn't picked a paint, so that state is
  // checked before waiting for idle.
  ASSERT_FALSE(paint->HasSelectedAPaint);
  ASSERT_NE(paint->CurrCarouselItem, nullptr);
  IdleNow();
  Seconds(2.1f);
  const glm::vec2 aim =
      ScreenCentre(paint->CurrCarouselItem) - glm::vec2(0.0f, zk::HandPrompt::kAboveTarget);
  EXPECT_NEAR(glm::distance(HandAt(), aim), 0.0f, 3.0f);
}

}  // namespace
