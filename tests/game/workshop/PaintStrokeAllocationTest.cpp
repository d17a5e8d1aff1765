#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Find.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputInjector.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/serial/AssetDatabase.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/catalogue/MakeData.h"
#include "game/core/DataManager.h"
#include "game/core/PlayerData.h"
#include "game/core/TransitoryLevelData.h"
#include "game/demo/RaceDemoDirector.h"
#include "game/ui/Carousel.h"
#include "game/vehicle/MakeVehicle.h"
#include "game/vehicle/Vehicle.h"
#include "game/vehicle/VehicleData.h"
#include "game/workshop/CarouselItemPaintBrush.h"
#include "game/workshop/MakeSceneAnimationController.h"
#include "game/workshop/MakeSceneController.h"
#include "game/workshop/PaintStation.h"
#include "game/workshop/Painter.h"
#include "game/workshop/SwapSkinBtn.h"
#include "tests/support/DrawnGameOptions.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/FrameAllocations.h"
#include "tests/support/TempDir.h"

namespace {

glm::vec2 ScreenOf(glm::vec3 world) {
  const glm::vec3 s = engine::Camera::main()->WorldToScreenPoint(world);
  return {s.x, s.y};
}

glm::vec2 CentreOf(engine::Component* c) {
  const auto corners = dynamic_cast<engine::RectTransform*>(c->transform())->GetWorldCorners();
  return glm::vec2(corners[0] + corners[2]) * 0.5f;
}

void Frames(int n) {
  for (int i = 0; i < n; ++i) engine::Application::Step();
}

// The workshop's paint station as a player reaches it, every frame drawn at 1280x720 and 60 Hz;
// a finger drags paint back and forth across the body through the input system.
TEST(PaintStrokeAllocationTest, StrokeFramesAllocateNothing) {
  testing_support::PinDesktopLocale();
  testing_support::TempDir dir;
  ASSERT_TRUE(engine::Application::Init(testing_support::DrawnGameOptions(dir.path(), 9)));
  zk::DataManager::Ensure();
  auto* player = engine::AssetDatabase::Get<zk::PlayerData>("PlayerData");
  auto* tld = engine::AssetDatabase::Get<zk::TransitoryLevelData>("TransitoryLevelData");
  ASSERT_NE(player, nullptr);
  zk::VehicleData* slot = player->vehicleData.front();
  zk::VehicleDNA dna = zk::RaceDemoDirector::DemoDesign(1);
  dna.saveSlotPosition = 0;
  slot->SetDNA(dna);
  slot->SetIsBuilt(false);
  slot->Build(engine::AssetDatabase::Get<zk::MakeData>("MakeData"));
  tld->SetSelectedVehicle(slot);
  engine::SceneManager::LoadScene("4_MakeScene");
  Frames(120);
  auto* make = engine::FindObjectOfType<zk::MakeSceneController>();
  ASSERT_NE(make, nullptr);
  engine::InputInjector::Tap(CentreOf(make->continueBtn.get()));
  Frames(250);
  auto* station = dynamic_cast<zk::PaintStation*>(make->CurrentStation());
  ASSERT_NE(station, nullptr);
  zk::Painter* painter = station->painter;
  zk::Vehicle* vehicle = make->makeVehicle->vehicle;
  engine::InputInjector::Tap(CentreOf(station->swapSkinBtn));
  Frames(60);
  ASSERT_TRUE(vehicle->isUserSkin);
  auto* brush = station->partCarousel->Items().at(0)->GetComponent<zk::CarouselItemPaintBrush>();
  engine::InputInjector::Tap(CentreOf(brush->button));
  Frames(10);
  ASSERT_TRUE(brush->isSelected);

  // Back and forth along the body, a little further each frame: new stamps all the way.
  const auto b = vehicle->paintFront->bounds();
  const glm::vec2 left = ScreenOf(b.center - glm::vec3(b.extents.x * 0.7f, 0, 0));
  const glm::vec2 right = ScreenOf(b.center + glm::vec3(b.extents.x * 0.7f, 0, 0));
  auto along = [&](int frame) {
    const float t = std::fmod(static_cast<float>(frame) / 60.0f, 2.0f);
    const float u = t < 1.0f ? t : 2.0f - t;
    const float wobble = 6.0f * std::sin(static_cast<float>(frame) * 0.3f);
    return glm::mix(left, right, u) + glm::vec2(0.0f, wobble);
  };
  // The helper characters peek in at random moments (a tween and an animation each time):
  // not part of a stroke, so they stay away while it is counted.
  ASSERT_NE(make->AnimationController, nullptr);
  make->AnimationController->StopCharacterAnims();
  // One whole stroke first, as long as the counted one: the stamp pool, the drawing lists and
  // the input lists reach their size.
  engine::InputInjector::Press(along(0));
  for (int i = 1; i < 140; ++i) engine::InputInjector::MoveTo(along(i));
  engine::InputInjector::Release();
  Frames(150);
  ASSERT_TRUE(engine::InputInjector::idle());
  ASSERT_TRUE(painter->HasPainted());

  engine::InputInjector::Press(along(0));
  Frames(10);
  const auto counted = testing_support::CountFrameAllocations(
      120, [&](int i) { engine::InputInjector::MoveTo(along(11 + i)); }, [] { return false; });
  EXPECT_TRUE(painter->IsBrushDown());
  EXPECT_GT(painter->StampCount(), 60) << "the stroke stamped along the way";
  EXPECT_EQ(counted.allocatingFrames, 0) << counted.report;
  engine::InputInjector::Release();
  Frames(5);
  EXPECT_FALSE(painter->IsBrushDown());
  engine::InputInjector::Clear();
  engine::Application::Shutdown();
}

}  // namespace
