#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace {

using engine::Color;
using render_test::Near;

class SpriteDrawingTest : public render_test::RenderTest {};

// 64 px target over 4 world units: 16 px per unit, matching the sprites' pixels per unit.
TEST_F(SpriteDrawingTest, SortingOrderThenSceneOrderDecideWhatIsOnTop) {
  MakeCamera();
  auto red = Solid({1, 0, 0, 1}), green = Solid({0, 1, 0, 1}), blue = Solid({0, 0, 1, 1});
  Put(red, {0, 0, 0}, 5);
  Put(green, {0.5f, 0, 0}, 1);            // lower order: under red although later
  auto* b = Put(blue, {-0.5f, 0, 0}, 5);  // same order as red, later in the scene: on top
  Frames(1);
  auto tex = ReadBack();
  EXPECT_TRUE(Near(tex->GetPixel(28, 32), {0, 0, 1, 1}));  // blue over red
  EXPECT_TRUE(Near(tex->GetPixel(44, 32), {0, 1, 0, 1}));  // only green reaches here
  EXPECT_TRUE(Near(tex->GetPixel(38, 32), {1, 0, 0, 1}));  // red over green
  b->sortingLayerName = "Nowhere";                         // sorts as Default
  Frames(1);
  EXPECT_TRUE(Near(ReadBack()->GetPixel(28, 32), {0, 0, 1, 1}));
  ExpectGolden(*tex, "sorting_order");
}

TEST_F(SpriteDrawingTest, PivotAndRotationPlaceTheSprite) {
  MakeCamera();
  // Pivot at the bottom-left corner: the sprite covers the upper-right quadrant of the view.
  Put(Solid({1, 1, 1, 1}, 16, {0, 0}), {0, 0, 0});
  // A bar rotated 90 degrees about its centre: from horizontal to vertical.
  auto bar = engine::Sprite::Create(engine::Texture2D::Create(16, 4, {1, 0, 0, 1}), {0, 0, 16, 4},
                                    {0.5f, 0.5f}, 16.0f);
  auto* r = Put(bar, {-1, -1, 0});
  r->transform()->SetEulerAngles({0, 0, 90});
  Frames(1);
  auto tex = ReadBack();
  EXPECT_TRUE(Near(tex->GetPixel(40, 24), {1, 1, 1, 1}));  // up-right of the centre
  EXPECT_TRUE(Near(tex->GetPixel(24, 24), {0, 0, 0, 1}));  // up-left stays clear
  EXPECT_TRUE(Near(tex->GetPixel(16, 42), {1, 0, 0, 1}));  // vertical bar, below its centre
  EXPECT_TRUE(Near(tex->GetPixel(24, 48), {0, 0, 0, 1}));  // where it lay before turning
  ExpectGolden(*tex, "pivot_rotation");
}

TEST_F(SpriteDrawingTest, ColourAlphaAndAlphaMaterialBlend) {
  MakeCamera();
  auto white = Solid({1, 1, 1, 1});
  auto* half = Put(white, {-1, 0, 0});
  half->color = Color(1, 1, 1, 0.5f);
  auto* faded = Put(white, {1, 0, 0});
  engine::Material fade(engine::Shader::SpriteAlpha);
  fade.SetFloat("_Alpha", 0.25f);
  faded->SetSharedMaterial(&fade);
  Frames(1);
  auto tex = ReadBack();
  EXPECT_TRUE(Near(tex->GetPixel(16, 32), {0.5f, 0.5f, 0.5f, 1}, 0.03f));
  EXPECT_TRUE(Near(tex->GetPixel(48, 32), {0.25f, 0.25f, 0.25f, 1}, 0.03f));
  // A renderer's own copy of the material leaves the shared one alone.
  faded->material()->SetFloat("_Alpha", 1.0f);
  EXPECT_FLOAT_EQ(fade.GetFloat("_Alpha"), 0.25f);
  Frames(1);
  EXPECT_TRUE(Near(ReadBack()->GetPixel(48, 32), {1, 1, 1, 1}));
  ExpectGolden(*tex, "alpha");
}

TEST_F(SpriteDrawingTest, CameraSizeAndPositionFrameTheWorld) {
  auto* cam = MakeCamera();
  Put(Solid({0, 1, 0, 1}), {3, 0, 0});  // outside a 4-unit-wide view at the origin
  Frames(1);
  EXPECT_TRUE(Near(ReadBack()->GetPixel(63, 32), {0, 0, 0, 1}));
  cam->transform()->SetPosition({3, 0, -10});  // centred on it now
  Frames(1);
  ExpectGolden(*ReadBack(), "camera_position");
  EXPECT_TRUE(Near(ReadBack()->GetPixel(32, 32), {0, 1, 0, 1}));
  EXPECT_TRUE(Near(ReadBack()->GetPixel(20, 32), {0, 0, 0, 1}));
  cam->orthographicSize = 0.25f;  // zoomed in: the 1-unit sprite fills the view
  Frames(1);
  EXPECT_TRUE(Near(ReadBack()->GetPixel(1, 1), {0, 1, 0, 1}));
  // Culling by layer.
  cam->cullingMask = 0;
  Frames(1);
  EXPECT_TRUE(Near(ReadBack()->GetPixel(32, 32), {0, 0, 0, 1}));
}

TEST_F(SpriteDrawingTest, ScreenWorldConversionsRoundTrip) {
  auto* cam = MakeCamera(200, 100, 5.0f);
  cam->transform()->SetPosition({7, -3, -10});
  const glm::vec3 cases[] = {{0, 0, 10}, {200, 100, 10}, {37.5f, 81.25f, 4}, {-20, 250, 1}};
  for (const glm::vec3& s : cases) {
    const glm::vec3 w = cam->ScreenToWorldPoint(s);
    const glm::vec3 back = cam->WorldToScreenPoint(w);
    EXPECT_NEAR(back.x, s.x, 1e-3);
    EXPECT_NEAR(back.y, s.y, 1e-3);
    EXPECT_NEAR(back.z, s.z, 1e-4);
  }
  // The screen centre is the camera's position; the top edge is orthographicSize above it.
  const glm::vec3 c = cam->ScreenToWorldPoint({100, 50, 10});
  EXPECT_NEAR(c.x, 7, 1e-4);
  EXPECT_NEAR(c.y, -3, 1e-4);
  EXPECT_NEAR(c.z, 0, 1e-4);
  EXPECT_NEAR(cam->ScreenToWorldPoint({100, 100, 10}).y, 2, 1e-4);
  EXPECT_NEAR(cam->ScreenToWorldPoint({200, 50, 10}).x, 17, 1e-4);  // aspect 2
  const engine::Ray ray = cam->ScreenPointToRay({100, 50, 0});
  EXPECT_NEAR(ray.direction.z, 1, 1e-5);
  EXPECT_NEAR(ray.origin.x, 7, 1e-4);
}

}  // namespace
