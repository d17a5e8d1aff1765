#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Application.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/demo/RaceAutopilot.h"
#include "game/race/DrivingModel.h"
#include "game/race/RaceCameraFraming.h"
#include "game/race/VehicleControllerV2.h"
#include "tests/game/race/RaceSceneFixture.h"

// Whole races on the shipped tracks, driven by the autopilot at the race's own scale and watched
// frame by frame from the driving camera: the child must see the car and the ground under it
// through every jump, on a wide screen and on a 4:3 one, and the view must ease, not jump.
namespace {

struct Screen {
  int width, height;
};

struct CameraCase {
  const char* level;
  Screen screen;
};

// The ground under the car as the car reads it: the nearer of its two probes (nothing: past
// the track's end).
bool GroundUnder(glm::vec2 car, float& groundY) {
  const zk::driving::GroundReading reading = zk::driving::ReadGround(car);
  bool found = false;
  for (const zk::driving::GroundProbe& g : {reading.rear, reading.front})
    if (g.distance > 0.0f) {
      groundY = found ? std::max(groundY, g.point.y) : g.point.y;
      found = true;
    }
  return found;
}

class RaceCameraRun : public testing_support::RaceSceneTest {
 protected:
  // Starts a Hard race on `level` with the autopilot at the wheel.
  zk::VehicleControllerV2* AutopilotRace(const char* level, zk::RaceController*& race) {
    tld->SetSelectedLevel(engine::AssetDatabase::Get<zk::NormalLevelData>(level));
    race = StartRace(zk::Difficulty::Hard);
    if (race == nullptr || race->PlayerVehicle() == nullptr) return nullptr;
    zk::VehicleControllerV2* me = race->PlayerVehicle();
    me->gameObject()->AddComponent<zk::RaceAutopilot>()->Attach(me, race, raceInfo);
    return me;
  }
};

class RaceCameraJumpTest : public RaceCameraRun, public testing::WithParamInterface<CameraCase> {
 protected:
  void SetUp() override {
    windowWidth = GetParam().screen.width;
    windowHeight = GetParam().screen.height;
    RaceCameraRun::SetUp();
  }
};

TEST_P(RaceCameraJumpTest, TheCarAndTheGroundUnderItStayInViewThroughEveryJump) {
  zk::RaceController* race = nullptr;
  zk::VehicleControllerV2* me = AutopilotRace(GetParam().level, race);
  ASSERT_NE(me, nullptr);
  ASSERT_TRUE(raceInfo->IsRaceInProgress());
  engine::Camera* cam = engine::Camera::main();
  ASSERT_NE(cam, nullptr);
  auto* brain = cam->GetComponent<engine::CameraBrain>();
  auto* framing = engine::FindObjectOfType<zk::RaceCameraFraming>();
  ASSERT_TRUE(brain != nullptr && framing != nullptr);
  ASSERT_FALSE(framing->drivingCameras.empty());
  const engine::VirtualCamera* driving = framing->drivingCameras.front();

  // In world units: a little of the ground line shows; the car has room for itself below the
  // progress bar (the top 9 % of the screen) and inside the sides.
  constexpr float kGroundShown = 0.5f;
  constexpr float kCarRoom = 1.0f;
  constexpr float kBarShare = 0.09f;
  // Per frame (50 a second): the view's size changes by at most 12 %, that change itself by
  // at most 3 points from one frame to the next, and its vertical speed by at most a tenth of
  // its half-height: it eases in and out instead of snapping.
  constexpr float kZoomRate = 0.12f, kZoomKick = 0.03f, kJerk = 0.1f;

  int watched = 0, lost = 0, snaps = 0;
  int markedWide = 0, markedNormal = 0, markerRight = 0;
  std::string firstLost, firstSnap;
  float highest = 0.0f, widest = 0.0f;
  float lastSize = -1.0f, lastY = 0.0f, lastSpeed = 0.0f, lastZoom = 0.0f;
  int steady = 0;  // frames in a row on the driving view
  for (int i = 0; i < 15000 && !raceInfo->RaceHasEnded(); ++i) {
    engine::Application::Step();
    // The battle view belongs to the thrown skin; blends are on their way between views.
    if (brain->ActiveVirtualCamera() != driving || brain->IsBlending()) {
      steady = 0;
      continue;
    }
    const glm::vec3 c = cam->transform()->position();
    const float half = cam->orthographicSize, halfWide = half * cam->aspect();
    const float zoom = steady > 0 ? (half - lastSize) / lastSize : 0.0f;
    const float speed = c.y - lastY;
    const float t = raceInfo->RaceTime();
    if (steady >= 2) {
      const float kick = std::abs(zoom - lastZoom), jerk = std::abs(speed - lastSpeed) / half;
      if (std::abs(zoom) > kZoomRate || kick > kZoomKick || jerk > kJerk) {
        if (snaps++ < 3)
          firstSnap += "\n  t " + std::to_string(t) + " zoom " + std::to_string(zoom) + " kick " +
                       std::to_string(kick) + " jerk " + std::to_string(jerk);
      }
    }
    lastSize = half;
    lastY = c.y;
    lastSpeed = speed;
    lastZoom = zoom;
    ++steady;

    const glm::vec2 car = me->vRB()->position();
    float groundY = 0.0f;
    if (!GroundUnder(car, groundY)) continue;
    ++watched;
    const float groundAbove = groundY - (c.y - half);
    const float carBelowBar = (c.y + half - 2.0f * half * kBarShare) - car.y;
    const float carInside = halfWide - std::abs(car.x - c.x);
    // Wide, a ring round the car shows where it is; on the ground there is none.
    if (const engine::SpriteRenderer* ring = framing->Marker()) {
      const glm::vec3 at = ring->transform()->position();
      if (half >= 2.0f * framing->markerFrom * framing->drivingSize) {
        ++markedWide;
        markerRight += ring->color.a >= 1.0f && glm::distance(glm::vec2(at), car) < 0.5f &&
                       ring->transform()->localScale().x >= 0.15f * half;
      } else if (half <= framing->drivingSize * 1.01f) {
        ++markedNormal;
        markerRight += ring->color.a <= 0.0f;
      }
    }
    highest = std::max(highest, car.y - groundY);
    widest = std::max(widest, half);
    if (groundAbove < kGroundShown || carBelowBar < kCarRoom || carInside < kCarRoom) {
      if (lost++ < 3)
        firstLost += "\n  t " + std::to_string(t) + " height " + std::to_string(car.y - groundY) +
                     " ground above the bottom " + std::to_string(groundAbove) +
                     " car below the bar " + std::to_string(carBelowBar) + " size " +
                     std::to_string(half);
    }
  }
  ASSERT_TRUE(raceInfo->RaceHasEnded()) << "the autopilot finishes " << GetParam().level;
  EXPECT_GT(watched, 1000);
  EXPECT_GT(highest, 40.0f) << "the race has its big jumps";
  EXPECT_EQ(lost, 0) << lost << " frames of " << watched << " lose the car or the ground "
                     << "(highest jump " << highest << ", widest view " << widest
                     << "):" << firstLost;
  EXPECT_EQ(snaps, 0) << "the view snaps:" << firstSnap;
  EXPECT_LE(widest, framing->maxSize);
  EXPECT_GT(markedWide, 0);
  EXPECT_GT(markedNormal, 0);
  EXPECT_EQ(markerRight, markedWide + markedNormal) << "the ring round the car in the wide view";
}

constexpr Screen kWide{1280, 720};
constexpr Screen kSquare{1024, 768};

INSTANTIATE_TEST_SUITE_P(
    EveryTrack, RaceCameraJumpTest,
    testing::Values(CameraCase{"Forest1", kWide}, CameraCase{"Forest2", kWide},
                    CameraCase{"Forest3", kWide}, CameraCase{"Forest4", kWide},
                    CameraCase{"Desert1", kWide}, CameraCase{"Desert2", kWide},
                    CameraCase{"Desert3", kWide}, CameraCase{"Desert4", kWide},
                    CameraCase{"Snow1", kWide}, CameraCase{"Snow2", kWide},
                    CameraCase{"Snow3", kWide}, CameraCase{"Snow4", kWide},
                    CameraCase{"Volcanic1", kWide}, CameraCase{"Volcanic2", kWide},
                    CameraCase{"Volcanic3", kWide}, CameraCase{"Volcanic4", kWide},
                    CameraCase{"Forest3", kSquare}, CameraCase{"Desert3", kSquare},
                    CameraCase{"Snow1", kSquare}, CameraCase{"Volcanic3", kSquare}),
    [](const testing::TestParamInfo<CameraCase>& p) {
      return std::string(p.param.level) + "_" + std::to_string(p.param.screen.width) + "x" +
             std::to_string(p.param.screen.height);
    });

// What the camera does is only drawing: collected coins fly to the top of the screen, and while
// they took part in the physics world on their way the race's results followed the camera.
class RaceCameraIndependenceTest : public RaceCameraRun {};

TEST_F(RaceCameraIndependenceTest, TheRaceRunsTheSameWhateverTheCameraDoes) {
  const auto run = [this](float maxSize, float drivingSize) {
    zk::RaceController* race = nullptr;
    zk::VehicleControllerV2* me = AutopilotRace("Forest2", race);
    std::vector<float> trace;
    if (me == nullptr) return trace;
    auto* framing = engine::FindObjectOfType<zk::RaceCameraFraming>();
    if (framing == nullptr) return trace;
    framing->maxSize = maxSize;
    framing->drivingSize = drivingSize;
    for (int i = 0; i < 15000 && !raceInfo->RaceHasEnded(); ++i) {
      engine::Application::Step();
      if (i % 50 == 0) trace.push_back(me->vRB()->position().y);
    }
    trace.push_back(raceInfo->RaceTime());
    return trace;
  };
  const std::vector<float> wide = run(80.0f, 7.0f);
  ASSERT_GT(wide.size(), 20u);
  engine::Application::Shutdown();
  RaceSceneTest::SetUp();
  const std::vector<float> narrow = run(20.0f, 10.0f);
  EXPECT_EQ(wide, narrow) << "the race went otherwise under another camera";
}

}  // namespace
