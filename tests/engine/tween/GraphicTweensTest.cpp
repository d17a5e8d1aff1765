/*
 * Runs tweens on UI elements, sprites and materials frame by frame and checks the values they
 * write, both midway and once finished or killed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Ease;
using engine::Tweens;

class GraphicTweensTest : public testing_support::EngineTest {};

TEST_F(GraphicTweensTest, AnchoredPositionDropsInWholeUnitsAndShakesBack) {
  auto* go = engine::GameObject::Create("button");
  auto* rt = engine::RectTransform::Ensure(go);
  rt->SetAnchoredPosition({0, 200});
  Tweens::AnchorPosY(rt, 0.0f, 0.75f, true).SetEase(Ease::OutBounce);
  // A frame is 0.02 s, so 40 frames make 0.8 s, just past the tween's 0.75 s. The value must be
  // whole on every frame, not only at the end.
  for (int i = 0; i < 40; ++i) {
    Frames(1);
    EXPECT_FLOAT_EQ(rt->anchoredPosition().y, std::round(rt->anchoredPosition().y));
  }
  EXPECT_FLOAT_EQ(rt->anchoredPosition().y, 0.0f);
  Tweens::ShakeAnchorPos(rt, 1.0f, {100, 0}, 10, 0, false, false);
  // After 0.14 s the one-second shake is still under way, so Kill has an offset to undo.
  Frames(7);
  EXPECT_NE(rt->anchoredPosition().x, 0.0f);
  Tweens::Kill(go);
  EXPECT_FLOAT_EQ(rt->anchoredPosition().x, 0.0f);
}

TEST_F(GraphicTweensTest, FadesAndColoursOnUnscaledTime) {
  auto* image = engine::GameObject::Create("hand")->AddComponent<engine::Image>();
  auto* sprite = engine::GameObject::Create("coin")->AddComponent<engine::SpriteRenderer>();
  engine::Material material;
  material.SetFloat("_Alpha", 1.0f);
  // With time stopped, only tweens on unscaled time can advance, so any progress below proves that
  // SetUnscaled works.
  engine::Time::SetTimeScale(0);
  Tweens::Fade(image, 0.0f, 1.0f).SetEase(Ease::Linear).SetUnscaled();
  Tweens::ColorTo(sprite, engine::Color(0, 0, 0, 1), 1.0f).SetEase(Ease::Linear).SetUnscaled();
  Tweens::Float(&material, "_Alpha", 0.0f, 1.0f).SetEase(Ease::Linear).SetUnscaled();
  // 25 frames of 0.02 s are half of each one-second tween, and linear easing makes that half of
  // the way: 1 falls to 0.5.
  Frames(25);
  EXPECT_NEAR(image->color.a, 0.5f, 1e-3f);
  EXPECT_NEAR(sprite->color.r, 0.5f, 1e-3f);
  EXPECT_NEAR(material.GetFloat("_Alpha"), 0.5f, 1e-3f);
  EXPECT_TRUE(Tweens::IsTweening(image->gameObject()));
}

}  // namespace
