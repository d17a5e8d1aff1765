/*
 * Drives the race scene by injected touches and stepped frames, then checks what the HUD, the race
 * record and the cameras make of them. The scene tests take raceInfo and tld from the fixture and
 * call LoadRace, which finds the race controller; a level or game mode other than the fixture's
 * has to be set in tld before that call. Racers exist once a difficulty is chosen, so a test that
 * needs the player's car has one chosen first. The remaining tests build single components on bare
 * objects, hand them their data and call them directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/camera/DollyPath.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Application.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputInjector.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/spline/Spline.h"
#include "engine/ui/Button.h"
#include "game/demo/RaceAutopilot.h"
#include "game/race/BananaSkinsUI.h"
#include "game/race/Coin.h"
#include "game/race/DifficultySelect.h"
#include "game/race/DrivingModel.h"
#include "game/race/FlipCoinCollect.h"
#include "game/race/HudMotion.h"
#include "game/race/Parallaxer.h"
#include "game/race/PausePanel.h"
#include "game/race/ProgressIndicator.h"
#include "game/race/PropPlacer.h"
#include "game/race/RaceButtons.h"
#include "game/race/RaceCameraFraming.h"
#include "game/race/RaceDiagnostics.h"
#include "game/race/RaceLights.h"
#include "game/race/RaceOnboarding.h"
#include "game/race/RaceTeamZoom.h"
#include "game/race/VehicleControllerV2.h"
#include "game/ui/ConfirmationPanel.h"
#include "game/vehicle/Vehicle.h"
#include "game/vehicle/Wheel.h"
#include "tests/game/race/RaceSceneFixture.h"

namespace {

using testing_support::RaceSceneTest;

// The race's on-screen layer as a child meets it, every press a touch through the pointer path.
class RaceHudTest : public RaceSceneTest {
 protected:
  template <class T>
  static T* Find() {
    return engine::FindObjectOfType<T>();
  }
  // Turns the transform into a screen point, injects a touch there and runs five frames of 0.02 s,
  // so the press has been handled before the caller checks its effect. Those 0.1 s count in the
  // timings the tests add up. A null target fails the check but leaves only this helper; the
  // calling test runs on.
  static void Tap(engine::Transform* t) {
    ASSERT_NE(t, nullptr);
    engine::InputInjector::Tap(zk::hud::ScreenPoint(t));
    Seconds(0.1f);
  }
  static void Tap(engine::Component* c) { Tap(c->transform()); }
  // The path starts at the component's own transform and names each level below it. A path that is
  // not found is printed with the failure, and no touch is sent.
  static void TapChild(engine::Component* c, const char* path) {
    engine::Transform* t = c->transform()->Find(path);
    ASSERT_NE(t, nullptr) << path;
    Tap(t);
  }
  // Frames of real time while the game stands still (the time scale is 0).
  static void RealSeconds(float s) { Seconds(s); }
  // The lookup waits five frames so that the scene has had time to load and its objects can be
  // found.
  void LoadRace() {
    engine::SceneManager::LoadScene("7_Race");
    Seconds(0.1f);
    race = Find<zk::RaceController>();
    ASSERT_NE(race, nullptr);
  }
  // Null until LoadRace has found it. The scene owns the controller, so the pointer is good only
  // while that scene stays loaded.
  zk::RaceController* race = nullptr;
};

// One run through a whole race, where each step starts from the state the last one left. The waits
// add up from the tap on the picker, so changing one of them shifts the later checks as far as the
// green light.
TEST_F(RaceHudTest, PickerZoomLightsRacePauseResumeAndFinishFollowTheTouches) {
  LoadRace();
  auto* picker = Find<zk::DifficultySelect>();
  auto* pause = Find<zk::PauseBtn>();
  auto* lights = Find<zk::RaceLights>();
  auto* progress = Find<zk::ProgressIndicator>();
  auto* panel = Find<zk::PausePanel>();
  ASSERT_TRUE(picker && pause && lights && progress && panel);
  engine::Transform* wrapper = picker->transform()->Find("Wrapper");
  ASSERT_NE(wrapper, nullptr);
  EXPECT_TRUE(wrapper->gameObject()->activeSelf()) << "a single race asks for a difficulty";
  EXPECT_EQ(race->PlayerVehicle(), nullptr) << "no racers before the choice";
  EXPECT_FLOAT_EQ(pause->transform()->localScale().x, 0.0f);

  // The child taps the middle button.
  Seconds(1.2f);
  // The array counts from 0 while the values that Select takes count from 1, so index 1 is the
  // middle button and has to give Medium.
  Tap(picker->difficultyButtons[1]->transform());
  EXPECT_TRUE(picker->IsChosen());
  EXPECT_EQ(raceInfo->DifficultyLevel(), zk::Difficulty::Medium);
  ASSERT_NE(race->PlayerVehicle(), nullptr);
  EXPECT_TRUE(progress->IsInitialised());
  // With the 0.1 s spent inside Tap this is 1.5 s after the choice, time enough for the picker to
  // go and the pause button to grow from scale 0 to 1.
  Seconds(1.4f);
  EXPECT_FALSE(wrapper->gameObject()->activeSelf()) << "the picker goes once chosen";
  EXPECT_NEAR(pause->transform()->localScale().x, 1.0f, 0.05f) << "the pause button pops in";

  // The team zoom (2 s in, 2 s hold, 2 s out) opens the countdown; the lamps light one by one.
  EXPECT_FALSE(lights->IsCountingDown());
  // 0.1 + 1.4 + 4.6 makes 6.1 s since the choice, just past the 6 s of zoom. The countdown has
  // then begun, but no lamp has had time to light.
  Seconds(4.6f);
  EXPECT_TRUE(lights->IsCountingDown()) << "6 s after the choice";
  EXPECT_EQ(lights->LampsLit(), 0);
  // 7.7 s after the choice, or about 1.7 s into the countdown.
  Seconds(1.6f);
  EXPECT_EQ(lights->LampsLit(), 1);
  // About 4.7 s into the countdown: all three lamps are lit, yet the race must not have started.
  Seconds(3.0f);
  EXPECT_EQ(lights->LampsLit(), 3);
  EXPECT_FALSE(raceInfo->IsRaceInProgress());
  // About 6.3 s into the countdown, when the green light and the start of the race are both due.
  Seconds(1.6f);
  ASSERT_TRUE(raceInfo->IsRaceInProgress());
  EXPECT_TRUE(lights->IsGreen());
  Seconds(3.0f);

  // Pause: everything stands still while the panel shows, in real time.
  zk::VehicleControllerV2* me = race->PlayerVehicle();
  Tap(pause);
  ASSERT_TRUE(raceInfo->IsPaused());
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_TRUE(panel->IsOpen());
  // Read after the frames that Tap runs, when the game is already paused, so both values have to
  // hold exactly through the wait that follows.
  const float raceTime = raceInfo->RaceTime();
  const glm::vec2 at = me->vRB()->position();
  RealSeconds(2.0f);
  EXPECT_FLOAT_EQ(raceInfo->RaceTime(), raceTime);
  // Compared without a tolerance, because a body that physics does not step keeps its position to
  // the last bit.
  EXPECT_EQ(me->vRB()->position(), at);
  EXPECT_LT(pause->transform()->localScale().x, 0.05f) << "the pause button is out of the way";
  // A press on the pause button's place while paused does nothing more.
  pause->onClick();
  // A second press must not toggle: were the click to flip the state, the race would run on behind
  // the open panel.
  EXPECT_TRUE(raceInfo->IsPaused());

  // Go on: the race resumes where it stood.
  TapChild(panel, "Wrapper/Panel/Continue");
  EXPECT_FALSE(raceInfo->IsPaused());
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  Seconds(0.5f);
  EXPECT_FALSE(panel->IsOpen());
  EXPECT_FALSE(panel->transform()->Find("Wrapper")->gameObject()->activeSelf());
  EXPECT_GT(raceInfo->RaceTime(), raceTime);
  // 0.6 s is the 0.1 s inside Tap plus the 0.5 s wait. Had the 2 s spent paused been counted, the
  // difference would be about 2.6 s.
  EXPECT_NEAR(raceInfo->RaceTime() - raceTime, 0.6f, 0.1f) << "no time was lost or gained";
  EXPECT_GT(me->vRB()->position().x, at.x);

  // To the line: the HUD steps aside for the results.
  auto* pilot = me->gameObject()->AddComponent<zk::RaceAutopilot>();
  // The autopilot takes over the driving from here, so the race can reach its end without further
  // touches.
  pilot->Attach(me, race, raceInfo);
  // Allows up to 200 s of game time in steps of one second and stops early once the race is over,
  // so a stuck car fails the next check instead of hanging the run.
  for (int i = 0; i < 200 && !raceInfo->RaceHasEnded(); ++i) Seconds(1.0f);
  ASSERT_TRUE(raceInfo->RaceHasEnded());
  Seconds(1.2f);
  EXPECT_LT(pause->transform()->localScale().x, 0.05f);
  auto* banana = Find<zk::BananaSkinsUI>();
  ASSERT_NE(banana, nullptr);
  EXPECT_FALSE(banana->IsShowing());
  EXPECT_FALSE(Find<zk::RaceOnboarding>()->IsEnabled()) << "no lesson outside its level";
}

// Follows both ways out of the pause panel. Each has to ask first, and the panel must remember
// which scene was asked for.
TEST_F(RaceHudTest, LeavingAsksFirstAndCancellingStaysPaused) {
  LoadRace();
  auto* picker = Find<zk::DifficultySelect>();
  auto* panel = Find<zk::PausePanel>();
  ASSERT_TRUE(picker && panel);
  // Calls the picker and then raceInfo directly, since the touches on those buttons are not the
  // subject here; the panel has to open from the pause itself, whoever caused it.
  picker->Select(zk::Difficulty::Easy);
  Seconds(0.5f);
  raceInfo->Pause();
  Seconds(0.1f);
  ASSERT_TRUE(panel->IsOpen());
  TapChild(panel, "Wrapper/Panel/Levels");
  ASSERT_TRUE(panel->IsAsking());
  EXPECT_EQ(panel->TargetScene(), zk::SceneName::WorldSelect);
  EXPECT_FALSE(panel->IsRestart());
  auto* dialog = Find<zk::ConfirmationPanel>();
  ASSERT_NE(dialog, nullptr);
  Seconds(1.2f);  // the dialog grows in
  Tap(dialog->noButton);
  Seconds(0.5f);
  EXPECT_FALSE(panel->IsAsking());
  EXPECT_TRUE(raceInfo->IsPaused()) << "cancelling leaves the game paused";
  EXPECT_TRUE(panel->IsOpen());

  // Asked again after a cancelled question, so the target and the restart flag must be replaced:
  // WorldSelect and false from the first question become Race and true.
  TapChild(panel, "Wrapper/Panel/Restart");
  EXPECT_TRUE(panel->IsAsking());
  EXPECT_TRUE(panel->IsRestart());
  EXPECT_EQ(panel->TargetScene(), zk::SceneName::Race);
}

// Lets the autopilot drive a whole race on the lesson's level and counts how often each phase is
// announced.
TEST_F(RaceHudTest, TheLessonRunsOnceOnTheFirstLevelFreezingTheGameUntilTheChildActs) {
  // Replaces the fixture's Desert1, where the lesson is off, and has to come before the scene
  // loads.
  tld->SetSelectedLevel(engine::AssetDatabase::Get<zk::NormalLevelData>("Forest1"));
  LoadRace();
  auto* lesson = Find<zk::RaceOnboarding>();
  ASSERT_NE(lesson, nullptr);
  std::map<zk::RaceOnboardingPhase, int> shown;
  bool frozenWhileShowing = true;
  // Added before the difficulty is chosen, so that no phase can start uncounted. The address of
  // the test serves as the key for removing the listener again.
  raceInfo->OnOnboardingStart.Add(this, [&](zk::RaceOnboardingPhase p) { ++shown[p]; });
  Find<zk::DifficultySelect>()->Select(zk::Difficulty::Easy);
  Seconds(0.5f);
  zk::VehicleControllerV2* me = race->PlayerVehicle();
  ASSERT_NE(me, nullptr);
  auto* pilot = me->gameObject()->AddComponent<zk::RaceAutopilot>();
  pilot->Attach(me, race, raceInfo);
  int frozenFrames = 0;
  // Steps one frame at a time so that each can be sampled; 12000 frames of 0.02 s allow 240 s in
  // all.
  for (int i = 0; i < 12000 && !raceInfo->RaceHasEnded(); ++i) {
    // A frame is judged only if the lesson was halted both before and after the step. The frames
    // where it halts or lets go are left out, since the time scale may be changing within them.
    const bool showingBefore = lesson->IsShowing() && lesson->IsHalted();
    engine::Application::Step();
    if (showingBefore && lesson->IsShowing() && lesson->IsHalted() &&
        lesson->CurrentPhase() == zk::RaceOnboardingPhase::Jump) {
      ++frozenFrames;
      frozenWhileShowing = frozenWhileShowing && engine::Time::timeScale() == 0.0f;
    }
  }
  // The listener writes to locals of this test through references, so it has to go before they do.
  raceInfo->OnOnboardingStart.Remove(this);
  ASSERT_TRUE(raceInfo->RaceHasEnded()) << "the lesson never blocks the race for good";
  EXPECT_TRUE(lesson->IsEnabled());
  EXPECT_EQ(shown[zk::RaceOnboardingPhase::Jump], 1);
  EXPECT_EQ(shown[zk::RaceOnboardingPhase::Flip], 1);
  // At most once rather than exactly once, as a race may pass without this phase coming up.
  EXPECT_LE(shown[zk::RaceOnboardingPhase::Projectile], 1);
  EXPECT_TRUE(frozenWhileShowing);
  EXPECT_FALSE(lesson->IsShowing());
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f) << "nothing stays frozen after the race";
  EXPECT_TRUE(me->IsInputAllowed) << "flips are unlocked after the lesson";
}

// In a cup the difficulty is fixed, so the picker has to count as chosen without showing its
// wrapper or waiting for a touch.
TEST_F(RaceHudTest, ACupStartsAtHardWithoutAPicker) {
  auto* standings = tld->CupStandings();
  ASSERT_NE(standings, nullptr);
  // Set before loading, because the wrapper is expected to be hidden as soon as LoadRace returns.
  tld->SetSelectedGameMode(zk::GameMode::Cup);
  LoadRace();
  auto* picker = Find<zk::DifficultySelect>();
  ASSERT_NE(picker, nullptr);
  EXPECT_FALSE(picker->transform()->Find("Wrapper")->gameObject()->activeSelf());
  Seconds(0.3f);
  EXPECT_TRUE(picker->IsChosen());
  EXPECT_EQ(raceInfo->DifficultyLevel(), zk::Difficulty::Hard);
  tld->SetSelectedGameMode(zk::GameMode::SingleRace);
}

// The pieces on their own.
TEST(DifficultySelectValues, ButtonValuesOutsideOneToThreeRaceEasy) {
  // Only 2 and 3 lead away from Easy; zero, a negative value and one past the last button all fall
  // back to it.
  const std::pair<int, zk::Difficulty> cases[] = {
      {0, zk::Difficulty::Easy}, {1, zk::Difficulty::Easy}, {2, zk::Difficulty::Medium},
      {3, zk::Difficulty::Hard}, {4, zk::Difficulty::Easy}, {-7, zk::Difficulty::Easy}};
  for (auto [value, expected] : cases) {
    // A new record for each case, so a difficulty left by the case before cannot pass for this
    // one's result.
    zk::RaceInfoData info;
    auto* go = engine::GameObject::Create("Picker");
    auto* picker = go->AddComponent<zk::DifficultySelect>();
    picker->raceInfo = &info;
    picker->Select(value);
    EXPECT_EQ(info.DifficultyLevel(), expected) << value;
    // The picker holds a pointer to info, so it is destroyed before info leaves its scope.
    engine::DestroyImmediate(go);
  }
}

// The fraction is (x - start) / (finish - start) and is not clamped: from 10 to 110, x = 60 gives
// 50 / 100 = 0.5, x = 0 gives -0.1 and x = 130 gives 1.2. The finish's height of 5 must not count:
// measured along the slope the length would be about 100.12, and 60 would miss 0.5 by far more
// than the tolerance.
TEST(ProgressIndicatorMarkers, SitByDistanceAndOffTheBarBehindTheStartOrPastTheLine) {
  auto* go = engine::GameObject::Create("Bar");
  auto* bar = go->AddComponent<zk::ProgressIndicator>();
  auto* body = engine::GameObject::Create("Body");
  bar->Initialise({10, 0}, {110, 5}, {}, body);
  const std::pair<float, float> cases[] = {{10, 0}, {60, 0.5f}, {110, 1}, {0, -0.1f}, {130, 1.2f}};
  for (auto [x, f] : cases) EXPECT_NEAR(bar->Fraction(x), f, 1e-5f) << x;
  auto* flat = engine::GameObject::Create("Flat")->AddComponent<zk::ProgressIndicator>();
  flat->Initialise({5, 0}, {5, 0}, {}, body);
  // Start and finish share x = 5, so the plain formula would divide 45 by zero.
  EXPECT_EQ(flat->Fraction(50), 0.0f) << "a finish on the start fills nothing";
  engine::DestroyImmediate(go);
  engine::DestroyImmediate(body);
  engine::DestroyImmediate(flat->gameObject());
}

// The whole seconds round halves to the even number, which is why 12.5 reads 12 while 3.5 reads 4.
// Velocity keeps two decimals and the slow motion factor one.
TEST(DiagnosticsText, ReadsAsTheOverlayShowsIt) {
  EXPECT_EQ(zk::Info::Describe(12.5f, true, 3.5f, false, 1.5f, -2.25f, 2, 0.1f),
            "Total time: 12 | Boost Active: True | Boost Time Left: 4 | Grounded: False | "
            "Velocity: (1.50, -2.25) | Flips: 2 | SlowMo: 0.1");
  zk::FPSCounter fps;
  EXPECT_EQ(fps.ColourFor(60).g, fps.FPSHigh.g);
  EXPECT_EQ(fps.ColourFor(40).r, fps.FPSMedium.r);
  EXPECT_EQ(fps.ColourFor(30).r, fps.FPSLow.r) << "a bracket's own value is below it";
}

// The parameter is shared evenly between the segments, not by their length, so 0.5 lands on the
// middle point at x = 10. Halfway by length along straight segments of 10 and about 14.1 would be
// near x = 11.5.
TEST(SplinePoints, RunFromTheFirstPointToTheLast) {
  engine::Spline spline;
  spline.InsertPointAt(0, {0, 0, 0});
  spline.InsertPointAt(1, {10, 0, 0});
  spline.InsertPointAt(2, {20, 10, 0});
  const glm::vec3 start = zk::SplineEx::GetPoint(spline, 0.0f);
  const glm::vec3 mid = zk::SplineEx::GetPoint(spline, 0.5f);
  const glm::vec3 end = zk::SplineEx::GetPoint(spline, 1.0f);
  EXPECT_NEAR(start.x, 0, 1e-4f);
  EXPECT_NEAR(mid.x, 10, 1e-4f);
  EXPECT_NEAR(end.x, 20, 1e-4f);
  EXPECT_NEAR(end.y, 10, 1e-4f);
  engine::Spline empty;
  // A spline without points gives the origin for a parameter inside the range, with no point to
  // read.
  EXPECT_EQ(zk::SplineEx::GetPoint(empty, 0.3f), glm::vec3(0.0f));
}

}  // namespace

namespace {

// The race camera as the race scene sets it up.
class RaceCameraTest : public RaceHudTest {
 protected:
  // Brings the scene to a running race on Easy. Reporting the team zoom as finished after 0.5 s
  // starts the countdown without sitting through the zoom, and the 6.2 s that follow cover the
  // lamps up to green.
  zk::VehicleControllerV2* Racing() {
    LoadRace();
    Find<zk::DifficultySelect>()->Select(zk::Difficulty::Easy);
    Seconds(0.5f);
    raceInfo->TeamZoomFinished();
    Seconds(6.2f);
    return race->PlayerVehicle();
  }
  static engine::VirtualCamera* Cam(const char* name) {
    for (auto* c : engine::FindObjectsOfType<engine::VirtualCamera>())
      if (c->gameObject()->name() == name) return c;
    return nullptr;
  }
};

TEST_F(RaceCameraTest, HighInTheAirTheViewWidensToKeepTheGroundUnderTheCarOnScreen) {
  zk::VehicleControllerV2* me = Racing();
  ASSERT_NE(me, nullptr);
  ASSERT_TRUE(raceInfo->IsRaceInProgress());
  auto* framing = Find<zk::RaceCameraFraming>();
  ASSERT_NE(framing, nullptr);
  Seconds(1.0f);
  EXPECT_NEAR(framing->CurrentDrivingSize(), framing->drivingSize, 0.5f) << "on the ground";
  const glm::vec2 p = me->vRB()->position();
  // Taken before the throw, as the height that the later probe is compared with.
  const float groundY = zk::driving::ProbeGround(p).point.y;
  // Thrown high (a big ramp): the view follows it up and out.
  for (auto* w : me->GetVehicle()->wheels)
    if (w->rb != nullptr) w->rb->SetPosition(w->rb->position() + glm::vec2(0, 26));
  // The wheels are bodies of their own, so they were lifted by the same 26 units first; lifting
  // the car alone would tear them from their axles. The vertical speed is cleared and the forward
  // speed kept.
  me->vRB()->SetPosition({p.x, p.y + 26});
  me->vRB()->SetVelocity({me->vRB()->velocity().x, 0});
  Seconds(0.6f);
  engine::Camera* cam = engine::Camera::main();
  ASSERT_NE(cam, nullptr);
  const glm::vec2 car = me->vRB()->position();
  // Probed afresh, because the car has travelled on during the 0.6 s and the track under it may be
  // at another height.
  const float ground = zk::driving::ProbeGround(car).point.y;
  // orthographicSize is half the height of the view, so the edges lie that far above and below the
  // camera.
  const float top = cam->transform()->position().y + cam->orthographicSize;
  const float bottom = cam->transform()->position().y - cam->orthographicSize;
  EXPECT_GT(framing->CurrentDrivingSize(), framing->drivingSize + 4);
  EXPECT_LT(car.y, top) << "the car stays on screen";
  EXPECT_GT(ground, bottom) << "and so does the ground under it";
  EXPECT_LT(ground, groundY + 30.0f) << "the ground probed is the track's";
}

TEST_F(RaceCameraTest, TheFlipCoinRingStaysOnScreen) {
  zk::VehicleControllerV2* me = Racing();
  ASSERT_NE(me, nullptr);
  auto* coins = me->gameObject()->GetComponent<zk::FlipCoinCollect>();
  ASSERT_NE(coins, nullptr);
  // Reports two finished flips directly, which brings out the coins without the car having to
  // leave the ground.
  coins->FlipComplete(me->vRB()->transform(), 2);
  ASSERT_FALSE(coins->Coins().empty());
  Seconds(1.0f);
  engine::Camera* cam = engine::Camera::main();
  const glm::vec3 c = cam->transform()->position();
  const float half = cam->orthographicSize;
  // Half the width is half the height times the aspect: a half height of 9 at 16:9 gives 16.
  const float halfWide = half * cam->aspect();
  for (const auto& coin : coins->Coins()) {
    // A coin may be gone after the second that has passed, so the handle is checked before it is
    // used.
    ASSERT_NE(coin.get(), nullptr);
    const glm::vec3 p = coin->transform()->position();
    EXPECT_LT(std::abs(p.y - c.y), half) << "a coin of the ring above or below the view";
    EXPECT_LT(std::abs(p.x - c.x), halfWide);
  }
}

TEST_F(RaceCameraTest, TheBackgroundIsVeiledUnderTheTrackAndSharpAtAnySize) {
  Racing();
  auto* framing = Find<zk::RaceCameraFraming>();
  ASSERT_NE(framing, nullptr);
  ASSERT_NE(framing->Haze(), nullptr);
  // Both start beyond the sorting orders in use, so the first layer and the first prop found
  // replace them.
  int lowestProp = 1000, highestLayer = -1000;
  for (auto* layer : race->Level()->GetComponentsInChildren<zk::Parallaxer>(true)) {
    highestLayer = std::max(highestLayer, layer->ExplicitSorting);
    EXPECT_LT(layer->tint.b, 1.01f);
  }
  for (auto* r : race->Level()->GetComponentsInChildren<engine::SpriteRenderer>(true))
    if (r->gameObject()->name() == "Prop") lowestProp = std::min(lowestProp, r->sortingOrder);
  // A higher sorting order is drawn later. The haze therefore has to lie above the highest
  // background layer and below the lowest prop, and comparing with these two extremes covers the
  // others.
  EXPECT_GT(framing->Haze()->sortingOrder, highestLayer);
  EXPECT_LT(framing->Haze()->sortingOrder, lowestProp) << "props and track stay clear";
  EXPECT_GT(framing->Haze()->color.a, 0.2f);
  // Sprites of the background count their pixels so that a 1080-line screen shows each pixel
  // of the picture no larger than two of its own.
  auto* layerSprite = engine::AssetDatabase::Get<engine::Sprite>("TrackForestFarLayer2");
  ASSERT_NE(layerSprite, nullptr);
  // The view is 2 * drivingSize units high. With a size of 10 that is 1080 / 20 = 54 pixels to the
  // unit, 64.8 with the factor of 1.2, so the sprite would need at least 32.4 pixels per unit to
  // pass.
  const float pxPerUnitOnScreen = 1080.0f / (2.0f * framing->drivingSize) * 1.2f;
  EXPECT_LE(pxPerUnitOnScreen / layerSprite->pixelsPerUnit(), 2.0f);
}

// The battle view frames the car with the thrown skin (or its victim); a skin thrown at a car
// far ahead stays in view itself rather than the empty middle between them being shown.
TEST(RaceBattleFraming, TheCarAndTheSkinShareTheViewOrTheSkinKeepsIt) {
  // FrameBattle gets all it needs as arguments, so a bare component with its default sizes is
  // enough and no scene is loaded.
  auto* framing = engine::GameObject::Create("Framing")->AddComponent<zk::RaceCameraFraming>();
  struct Case {
    const char* name;
    glm::vec2 skin;
    float aspect;
    bool both;  // the car fits too
  };
  const Case cases[] = {{"near", {12, 2}, 16.0f / 9.0f, true},
                        {"far ahead", {150, -3}, 16.0f / 9.0f, false},
                        {"far ahead and below", {90, -70}, 16.0f / 9.0f, false},
                        {"far ahead at 4:3", {70, 0}, 4.0f / 3.0f, false}};
  const glm::vec2 car(0, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto view = framing->FrameBattle(car, c.skin, c.aspect);
    EXPECT_LE(view.size, framing->maxSize);
    // size is half the view's height and size * aspect half its width; the small slack keeps a
    // point lying right on the edge from failing through rounding.
    auto inView = [&](glm::vec2 p) {
      return std::abs(p.x - view.centre.x) <= view.size * c.aspect + 1e-3f &&
             std::abs(p.y - view.centre.y) <= view.size + 1e-3f;
    };
    EXPECT_TRUE(inView(c.skin));
    // Well inside, not at an edge.
    EXPECT_LE(std::abs(c.skin.x - view.centre.x), view.size * c.aspect / 2 + 0.01f);
    EXPECT_EQ(inView(car), c.both);
    // Never past the skin, and as near the car as keeping the skin allows.
    EXPECT_GE(view.centre.x, std::min(car.x, c.skin.x));
    EXPECT_LE(view.centre.x, std::max(car.x, c.skin.x));
    // When the car cannot fit, the skin has to sit exactly halfway between the centre and the side
    // edge. At size 18 and 4:3 half the width is 24, so the centre stands 12 from the skin, which
    // is as close to the car as the rule above lets it go.
    if (!c.both) {
      EXPECT_NEAR(std::abs(c.skin.x - view.centre.x), view.size * c.aspect / 2, 0.01f);
    }
  }
  engine::Destroy(framing->gameObject());
}

// The full zoom takes three steps of 2 s. A camera that starts at 16 is already at the first size
// and needs 4 s, while one that starts at 10 needs all 6.
TEST(RaceTeamZoomTiming, ACameraAlreadyAtTheFirstSizeSkipsThatStep) {
  for (const float size : {16.0f, 10.0f}) {
    zk::RaceInfoData info;
    int countdowns = 0;
    info.OnCountdownStarted.Add(&countdowns, [&] { ++countdowns; });
    auto* camGo = engine::GameObject::Create("Cam");
    auto* cam = camGo->AddComponent<engine::VirtualCamera>();
    cam->orthographicSize = size;
    cam->UpdateState(0.0f);
    auto* zoom = engine::GameObject::Create("Zoom")->AddComponent<zk::RaceTeamZoom>();
    zoom->raceInfo = &info;
    zoom->virtualCamera = cam;
    zoom->StartTeamZoom();
    int frames = 0;
    // The frame limit ends the loop if the countdown is never announced; the time check below then
    // fails instead of the test hanging.
    while (countdowns == 0 && frames < 1000) {
      engine::Application::Step();
      ++frames;
    }
    const float seconds = frames * engine::Time::deltaTime();
    EXPECT_NEAR(seconds, size == 16.0f ? 4.0f : 6.0f, 0.1f) << size;
    // The zoom points to both the camera and info, so it is destroyed first.
    engine::DestroyImmediate(zoom->gameObject());
    engine::DestroyImmediate(camGo);
  }
}

// Uses one cart for both halves: the same call at 0.5 is made before and after the mover is
// switched on, so the flag alone accounts for the difference.
TEST(CameraDollyCart, AnInactiveCartStaysAndRaisesNothingAnActiveOneRunsToTheEnd) {
  auto* pathGo = engine::GameObject::Create("Path");
  auto* path = pathGo->AddComponent<engine::DollyPath>();
  path->SetWaypoints({{0, 0, 0}, {10, 0, 0}}, false);
  auto* cart = engine::GameObject::Create("Cart")->AddComponent<zk::CameraDollyCartMover>();
  auto* target = engine::GameObject::Create("Target");
  cart->dollyTrack = path;
  cart->cameraTarget = target->transform();
  int ends = 0;
  cart->OnTrackEnd.Add(&ends, [&] { ++ends; });
  cart->SetCartPosition(0.5f);
  EXPECT_EQ(target->transform()->position().x, 0.0f);
  EXPECT_EQ(ends, 0);
  cart->isMoverActive = true;
  cart->SetCartPosition(0.5f);
  // Two waypoints make one segment from 0 to 10, and position 0.5 is its middle. The end has not
  // been reached, so no event is due.
  EXPECT_NEAR(target->transform()->position().x, 5.0f, 0.5f);
  EXPECT_EQ(ends, 0);
  cart->SetCartPosition(2.0f);  // clamped to the end of an open path
  EXPECT_NEAR(target->transform()->position().x, 10.0f, 1e-3f);
  // Counts over the whole test: the two calls at 0.5 added nothing, and running past the end
  // raises the event once.
  EXPECT_EQ(ends, 1);
  engine::DestroyImmediate(pathGo);
  engine::DestroyImmediate(cart->gameObject());
  engine::DestroyImmediate(target);
}

}  // namespace
