#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/camera/CameraBrain.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/PngCodec.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "game/race/DifficultySelect.h"
#include "game/race/Parallaxer.h"
#include "game/race/RaceCameraFraming.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/game/race/RaceSceneFixture.h"

// The race's background as the player sees it at 1080 lines, drawn the way the game draws it.
namespace {

class RaceBackgroundDrawingTest : public testing_support::RaceSceneTest {
 protected:
  void SetUp() override {
    windowWidth = 1920;
    windowHeight = 1080;
    RaceSceneTest::SetUp();
  }
  // One frame drawn and read back from the screen.
  std::optional<engine::PngCodec::Image> Shot() {
    const std::string path =
        (std::filesystem::temp_directory_path() / "zk-race-background.png").string();
    engine::RenderSystem::instance()->RequestScreenshot(path);
    Seconds(0.02f);
    auto image = engine::PngCodec::ReadFile(path);
    std::filesystem::remove(path);
    return image;
  }
};

TEST_F(RaceBackgroundDrawingTest, HighInTheAirTheHillsBaseCoversTheBottomOfTheView) {
  tld->SetSelectedLevel(engine::AssetDatabase::Get<zk::NormalLevelData>("Forest1"));
  engine::SceneManager::LoadScene("7_Race");
  Seconds(0.06f);
  // Picked as a child picks it, so that the picker and its shade are gone.
  auto* picker = engine::FindObjectOfType<zk::DifficultySelect>();
  ASSERT_NE(picker, nullptr);
  picker->Select(zk::Difficulty::Easy);
  Seconds(2.0f);
  // The camera at its widest, high over the track: the ground is far below the view, whose
  // bottom is the near hills' stretched base.
  engine::Camera* cam = engine::Camera::main();
  ASSERT_NE(cam, nullptr);
  if (auto* brain = cam->GetComponent<engine::CameraBrain>()) brain->SetEnabled(false);
  cam->orthographicSize = 20.0f;
  cam->transform()->SetPosition({633.4f, 4.8f, cam->transform()->position().z});
  Seconds(0.1f);
  zk::Parallaxer* base = nullptr;
  for (auto* layer : engine::FindObjectsOfType<zk::Parallaxer>())
    if (layer->gameObject()->name() == "ParallaxNearBase") base = layer;
  ASSERT_NE(base, nullptr);
  ASSERT_GT(base->transform()->childCount(), 0);
  // Its colour on screen: the patch's texel under the layer's tint, under the sky's veil
  // (however the veil is drawn).
  const auto* tile =
      base->transform()->GetChild(0)->gameObject()->GetComponent<engine::SpriteRenderer>();
  ASSERT_NE(tile, nullptr);
  const engine::Sprite* patch = tile->sprite();
  const engine::RectInt r = patch->rect();
  const engine::Color texel =
      patch->texture()->GetPixel(r.x + r.width / 2, r.y + r.height / 2) * base->LayerColour();
  auto* framing = engine::FindObjectOfType<zk::RaceCameraFraming>();
  ASSERT_NE(framing, nullptr);
  ASSERT_NE(framing->Haze(), nullptr);
  // The veil is folded into the layers and the sky: all under it is background layers.
  EXPECT_TRUE(framing->HazeFolded());
  const engine::Color veil = framing->Haze()->color;
  const engine::Color expected = engine::Color::Lerp(texel, veil, veil.a);

  auto shot = Shot();
  ASSERT_TRUE(shot.has_value());
  ASSERT_EQ(shot->width, 1920);
  ASSERT_EQ(shot->height, 1080);
  // The bottom 60 rows show the base wherever no coin or prop sits in front of it.
  int same = 0, total = 0;
  for (int y = 1020; y < 1080; y += 2)
    for (int x = 0; x < 1920; x += 4, ++total) {
      const std::uint8_t* p = &shot->rgba[(static_cast<std::size_t>(y) * 1920 + x) * 4];
      same += render_test::Near({p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1.0f},
                                {expected.r, expected.g, expected.b, 1.0f}, 0.03f);
    }
  EXPECT_GT(same, total * 95 / 100) << same << " of " << total;
}

// At 1080 lines the ground's fill reaches thousands of pixels below the screen: what shows of it
// is its own picture (the software renderer once filled a triangle of it with another's texels).
TEST_F(RaceBackgroundDrawingTest, TheGroundFillShowsItsOwnPictureAtTheStart) {
  tld->SetSelectedLevel(engine::AssetDatabase::Get<zk::NormalLevelData>("Snow1"));
  engine::SceneManager::LoadScene("7_Race");
  Seconds(0.06f);
  auto* picker = engine::FindObjectOfType<zk::DifficultySelect>();
  ASSERT_NE(picker, nullptr);
  picker->Select(zk::Difficulty::Easy);
  Seconds(6.5f);  // the team zoom is over, the lamps light
  auto shot = Shot();
  ASSERT_TRUE(shot.has_value());
  ASSERT_EQ(shot->height, 1080);
  // Snow's fill: near-white with pale blue dots; nothing else below the track's edge.
  int foreign = 0, total = 0;
  for (int y = 860; y < 1080; y += 3)
    for (int x = 0; x < 1920; x += 5, ++total) {
      const std::uint8_t* p = &shot->rgba[(static_cast<std::size_t>(y) * 1920 + x) * 4];
      foreign += !(p[0] > 180 && p[1] > 200 && p[2] > 225);
    }
  EXPECT_EQ(foreign, 0) << foreign << " of " << total << " samples are not the snow's fill";
}

}  // namespace
