/*
 * Runs one race in the loaded scene from the choice of difficulty to the results. The test takes
 * the place of the picker and the zoom by calling raceInfo itself, and it moves the player's car
 * close to the finish to spare the drive along the track.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/serial/AssetDatabase.h"
#include "game/catalogue/MakeData.h"
#include "game/core/TransitoryLevelData.h"
#include "game/core/VehicleDNA.h"
#include "game/race/OpponentsController.h"
#include "game/race/RaceController.h"
#include "game/race/VehicleControllerV2.h"
#include "game/results/NormalLevelData.h"
#include "game/results/RaceInfoData.h"
#include "game/vehicle/VehicleData.h"
#include "tests/game/race/RaceSceneFixture.h"

namespace {

using testing_support::RaceSceneTest;

TEST_F(RaceSceneTest, ARaceRunsFromTheLightsToThePlayerCrossingTheLine) {
  engine::SceneManager::LoadScene("7_Race");
  Seconds(0.06f);
  auto* race = engine::FindObjectOfType<zk::RaceController>();
  ASSERT_NE(race, nullptr);
  ASSERT_NE(race->Level(), nullptr);
  // No frame runs between this call and the checks below, so the four racers must be built within
  // the call itself.
  raceInfo->SetDifficulty(zk::Difficulty::Hard);  // the difficulty picker
  ASSERT_NE(race->RaceOrder(), nullptr);
  ASSERT_EQ(race->RaceOrder()->size(), 4u);
  zk::VehicleControllerV2* me = race->PlayerVehicle();
  ASSERT_NE(me, nullptr);
  EXPECT_DOUBLE_EQ(me->jumpPower.y, 1500.0f) << "the scene's tuning reached the player";
  Seconds(3.0f);
  raceInfo->TeamZoomFinished();  // the team zoom's end
  // Long enough for the lamps to run through to green.
  Seconds(6.1f);
  ASSERT_TRUE(raceInfo->IsRaceInProgress());
  Seconds(4.0f);
  EXPECT_GT(me->vRB()->position().x, 20.0f);
  for (auto& r : *race->RaceOrder()) {
    ASSERT_NE(r.get(), nullptr);
    EXPECT_GT(r->vRB()->position().x, 15.0f) << "every racer drives off the grid";
  }

  // Skip the track: just before the line, on the last stretch.
  engine::Transform* line = race->Level()->transform()->Find("RaceEnd");
  ASSERT_NE(line, nullptr);
  const glm::vec3 finish = line->position();
  // Placed 12 units short of the line and 4 above it, so the car drops onto the track and still
  // has to drive across.
  me->vRB()->SetPosition({finish.x - 12.0f, finish.y + 4.0f});
  // One frame per pass, up to 300 frames or 6 s of game time.
  for (int i = 0; i < 300 && !raceInfo->RaceHasEnded(); ++i) Seconds(0.02f);
  EXPECT_TRUE(raceInfo->RaceHasEnded());
  // Each of the four racers needs a result, though only the player was moved to the line.
  EXPECT_EQ(raceInfo->Results().size(), 4u);
  EXPECT_EQ(raceInfo->PlayerResult().HighestPosition, 1);
  EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
}

}  // namespace
