/*
 * Follows a thrown banana skin from slow motion and flight to the hit, the splat and the return to
 * full speed, then tries a throw without skins and a pause during the slow motion. The throw
 * changes the time scale, so RealSecondsUntil measures in unscaled seconds while it steps the
 * application. The outcome is read from the race controller, the race info, the battle camera and
 * the objects found in the scene.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "game/race/HomingBananaSkin.h"
#include "game/race/OpponentsController.h"
#include "game/race/Splat.h"
#include "game/race/VehicleControllerV2.h"
#include "tests/game/race/RaceSceneFixture.h"

namespace {

using testing_support::RaceSceneTest;

class BananaThrowTest : public RaceSceneTest {
 protected:
  // Real seconds, stepped frame by frame, until `done` holds; the seconds it took, or -1.
  template <class F>
  float RealSecondsUntil(F done, float limit) {
    // Scaled time stands still during a pause and would never reach the limit, so the pause test
    // depends on the unscaled clock.
    const float start = engine::Time::unscaledTime();
    while (engine::Time::unscaledTime() - start < limit) {
      // Tested before each step, so a condition that already holds gives 0. One that never holds
      // turns the call into a plain wait of `limit` seconds.
      if (done()) return engine::Time::unscaledTime() - start;
      engine::Application::Step();
    }
    return -1.0f;
  }
};

TEST_F(BananaThrowTest, ASkinFliesInSlowMotionAndFullSpeedReturnsInRealTimeAfterTheHit) {
  zk::RaceController* race = StartRace(zk::Difficulty::Hard);
  ASSERT_NE(race, nullptr);
  ASSERT_TRUE(raceInfo->IsRaceInProgress());
  Seconds(2.0f);
  raceInfo->CollectBananas();
  Seconds(0.04f);
  ASSERT_GT(raceInfo->BananaSkins(), 0);
  ASSERT_EQ(race->CarsWithXHair().size(), 1u) << "a held skin marks the nearest opponent";
  auto* target = dynamic_cast<zk::OpponentsController*>(race->CarsWithXHair().front().get());
  ASSERT_NE(target, nullptr);
  auto* battlecam = engine::FindObjectOfType<engine::VirtualCamera>();
  // The type alone does not tell the virtual cameras apart, so the battle camera is picked by
  // name.
  for (auto* cam : engine::FindObjectsOfType<engine::VirtualCamera>())
    if (cam->gameObject()->name() == "BattleCam") battlecam = cam;
  ASSERT_NE(battlecam, nullptr);
  // Priority and skin count must be read before the throw, as the later checks compare against
  // them.
  const int restPriority = battlecam->Priority();
  const int skins = raceInfo->BananaSkins();

  race->BananaSkin();
  // Slow motion and the skin count change inside the call itself. The skin object needs the frames
  // stepped below.
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), zk::RaceController::kSlowMotionScale);
  EXPECT_EQ(raceInfo->BananaSkins(), skins - 1);
  engine::Application::Step();
  engine::Application::Step();
  ASSERT_NE(race->ThrownBanana(), nullptr) << "the skin is thrown a frame later";
  EXPECT_GT(battlecam->Priority(), restPriority) << "the battle camera takes over";
  // It frames the skin together with the player's car, so the child still sees the car.
  engine::Application::Step();
  ASSERT_NE(battlecam->Follow(), nullptr);
  {
    const glm::vec3 aim = battlecam->Follow()->position();
    const glm::vec3 skin = race->ThrownBanana()->transform()->position();
    const glm::vec2 car = race->PlayerVehicle()->vRB()->position();
    // The aim is the midpoint: with the skin at x 10 and the car at x 30 the camera looks at 20.
    EXPECT_NEAR(aim.x, (skin.x + car.x) / 2, 0.5f);
    // The orthographic size is half the view's height. On a 16:9 screen, two objects 32 apart need
    // a half width of 16 and so a size of at least 9.
    EXPECT_GE(battlecam->orthographicSize, std::abs(skin.x - car.x) / 2 * 9 / 16);
  }

  // About one real second of flight, whatever the time scale.
  float rotationBefore = target->vRB()->rotation();
  // The angle is stored after each frame without a hit, so at the hit it is one frame old.
  // Measured from the throw, it would include the turning of a whole second's drive.
  const float flight = RealSecondsUntil(
      [&] {
        if (race->BananaHits() == 1) return true;
        rotationBefore = target->vRB()->rotation();
        return false;
      },
      3.0f);
  EXPECT_NEAR(flight, 1.0f, 0.1f);
  EXPECT_NEAR(std::fabs(target->vRB()->rotation() - rotationBefore), 180.0f, 5.0f)
      << "the victim is turned upside down";
  EXPECT_EQ(battlecam->Follow(), target->vRB()->transform());
  EXPECT_NE(engine::FindObjectOfType<zk::Splat>(), nullptr);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), zk::RaceController::kSlowMotionScale);

  const float slow = RealSecondsUntil([] { return engine::Time::timeScale() == 1.0f; }, 3.0f);
  EXPECT_NEAR(slow, zk::RaceController::kSlowMotionAfterHitSeconds, 0.05f);
  EXPECT_EQ(battlecam->Priority(), restPriority);
  // The condition never holds, so the full two real seconds pass.
  RealSecondsUntil([] { return false; }, 2.0f);
  EXPECT_EQ(engine::FindObjectOfType<zk::Splat>(), nullptr) << "the splat is gone after 3 s";
  EXPECT_EQ(engine::FindObjectOfType<zk::HomingBananaSkin>(), nullptr) << "the crash took the skin";
  EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
}

TEST_F(BananaThrowTest, WithoutASkinOrATargetNothingIsThrown) {
  zk::RaceController* race = StartRace(zk::Difficulty::Easy);
  ASSERT_NE(race, nullptr);
  ASSERT_EQ(raceInfo->BananaSkins(), 0);
  race->BananaSkin();
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  // A throw shows up with a delay, so some time must pass before its absence means anything.
  Seconds(0.1f);
  EXPECT_EQ(race->ThrownBanana(), nullptr);
  EXPECT_EQ(engine::FindObjectOfType<zk::HomingBananaSkin>(), nullptr);
}

TEST_F(BananaThrowTest, APauseDuringTheSlowMotionIsNotUndoneByIt) {
  zk::RaceController* race = StartRace(zk::Difficulty::Hard);
  ASSERT_NE(race, nullptr);
  raceInfo->CollectBananas();
  Seconds(0.04f);
  race->BananaSkin();
  // Waiting for the hit puts the pause inside the slow motion that follows it.
  RealSecondsUntil([&] { return race->BananaHits() == 1; }, 3.0f);
  raceInfo->Pause();
  RealSecondsUntil([] { return false; }, 1.5f);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f) << "still paused";
  raceInfo->Resume();
  // Resuming gives full speed, not the slow-motion scale that was in force when the pause began.
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

}  // namespace
