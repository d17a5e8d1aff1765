#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/spline/SplineShape.h"
#include "game/race/DifficultySelect.h"
#include "game/race/Parallaxer.h"
#include "game/race/RaceCameraFraming.h"
#include "tests/game/race/RaceSceneFixture.h"

// The ground the car drives on must never read as one of the hills behind it: in every world the
// colours of its fill and of its top edge stand well apart from the near hills as the race shows
// them (tinted and under the sky's veil).
namespace {

engine::Color Mean(const engine::Texture2D& t, int x0, int y0, int w, int h) {
  double r = 0, g = 0, b = 0;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) {
      const engine::Color c = t.GetPixel(x, y);
      r += c.r, g += c.g, b += c.b;
    }
  const double n = static_cast<double>(w) * h;
  return {static_cast<float>(r / n), static_cast<float>(g / n), static_cast<float>(b / n), 1.0f};
}

float Distance(const engine::Color& a, const engine::Color& b) {
  return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) +
                   (a.b - b.b) * (a.b - b.b));
}

class RaceGroundContrastTest : public testing_support::RaceSceneTest,
                               public testing::WithParamInterface<const char*> {};

TEST_P(RaceGroundContrastTest, TheGroundStandsApartFromTheHillsBehindIt) {
  tld->SetSelectedLevel(engine::AssetDatabase::Get<zk::NormalLevelData>(GetParam()));
  engine::SceneManager::LoadScene("7_Race");
  Seconds(0.06f);
  auto* picker = engine::FindObjectOfType<zk::DifficultySelect>();
  ASSERT_NE(picker, nullptr);
  picker->Select(zk::Difficulty::Easy);
  Seconds(0.5f);
  auto* framing = engine::FindObjectOfType<zk::RaceCameraFraming>();
  ASSERT_NE(framing, nullptr);
  const engine::Color veil = framing->hazeColour;

  // The near hills' body: their base patch, tinted by the race, under the veil.
  zk::Parallaxer* base = nullptr;
  for (auto* layer : engine::FindObjectsOfType<zk::Parallaxer>())
    if (layer->gameObject()->name() == "ParallaxNearBase") base = layer;
  ASSERT_NE(base, nullptr);
  ASSERT_GT(base->transform()->childCount(), 0);
  const auto* tile =
      base->transform()->GetChild(0)->gameObject()->GetComponent<engine::SpriteRenderer>();
  ASSERT_NE(tile, nullptr);
  const engine::Sprite* patch = tile->sprite();
  ASSERT_NE(patch, nullptr);
  const engine::RectInt r = patch->rect();
  const engine::Color hills = engine::Color::Lerp(
      Mean(*patch->texture(), r.x, r.y, r.width, r.height) * tile->color, veil, veil.a);

  // The ground: its fill (dots and all) and its edge strip, as the track draws them.
  engine::SplineShape* ground = nullptr;
  for (auto* shape : engine::FindObjectsOfType<engine::SplineShape>())
    if (shape->gameObject()->name() == "Ground") ground = shape;
  ASSERT_NE(ground, nullptr);
  const auto fill = engine::TextureCache::Get(ground->fillTexture);
  const auto edge = engine::TextureCache::Get(ground->edgeTexture);
  ASSERT_TRUE(fill && edge);
  const engine::Color fillColour = Mean(*fill, 0, 0, fill->width(), fill->height());
  const engine::Color edgeColour = Mean(*edge, 0, 0, edge->width(), edge->height());
  // A quarter of the way across the colour cube: plain at a glance.
  constexpr float kApart = 0.2f;
  EXPECT_GT(Distance(fillColour, hills), kApart) << "the ground's fill looks like the hills";
  EXPECT_GT(Distance(edgeColour, hills), kApart) << "the ground's edge looks like the hills";
}

INSTANTIATE_TEST_SUITE_P(EveryWorld, RaceGroundContrastTest,
                         testing::Values("Forest1", "Desert1", "Snow1", "Volcanic1"),
                         [](const testing::TestParamInfo<const char*>& p) { return p.param; });

}  // namespace
