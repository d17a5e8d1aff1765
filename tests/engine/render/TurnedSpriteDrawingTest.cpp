#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/render/RenderSystem.h"
#include "tests/engine/render/RenderTestSupport.h"

// Props lean with the ground: a big picture drawn in strips and turned must show no seams of
// what lies behind it between its strips.
namespace {

using engine::Color;

// A tree in the manner of the track's props: a crown and a trunk on a transparent field, big
// enough to be drawn as strips.
std::shared_ptr<engine::Texture2D> TreePicture() {
  auto t = engine::Texture2D::Create(256, 384);
  for (int y = 0; y < t->height(); ++y)
    for (int x = 0; x < t->width(); ++x) {
      const float dx = x + 0.5f - 128.0f, dy = y + 0.5f - 140.0f;
      if (dx * dx + dy * dy <= 110.0f * 110.0f)
        t->SetPixel(x, y, Color(0.36f, 0.8f, 0.37f, 1));
      else if (x >= 100 && x < 156 && y >= 200)
        t->SetPixel(x, y, Color(0.69f, 0.45f, 0.27f, 1));
    }
  t->Apply();
  return t;
}

class TurnedSpriteDrawingTest : public render_test::RenderTest {};

TEST_F(TurnedSpriteDrawingTest, AStripDrawnTreeTurnedShowsNoSeams) {
  for (const float degrees : {0.0f, 7.0f, 12.5f, -18.0f, 33.0f}) {
    SCOPED_TRACE(degrees);
    engine::Camera* cam = MakeCamera(320, 320, 5.0f);
    cam->backgroundColor = Color(1, 0, 1, 1);
    auto sprite = engine::Sprite::Create(TreePicture(), {0, 0, 256, 384}, {0.5f, 0.5f}, 40.0f);
    ASSERT_GT(sprite->contentStrips().size(), 2u) << "drawn in strips";
    auto* tree = Put(sprite, {0.13f, 0.07f, 0});
    tree->transform()->SetEulerAngles({0, 0, degrees});
    engine::Application::Step();
    auto shot = ReadBack();
    // Inside the crown (well clear of its rim) every pixel is the crown's green.
    const float a = glm::radians(degrees);
    int seams = 0, inside = 0;
    for (int py = 0; py < 320; ++py)
      for (int px = 0; px < 320; ++px) {
        // The pixel's centre in the picture's own texels (y down from its top).
        const float wx = (px + 0.5f - 160.0f) / 32.0f - 0.13f;
        const float wy = (160.0f - (py + 0.5f)) / 32.0f - 0.07f;
        const float lx = std::cos(a) * wx + std::sin(a) * wy;
        const float ly = -std::sin(a) * wx + std::cos(a) * wy;
        const float tx = lx * 40.0f + 128.0f, ty = 192.0f - ly * 40.0f;
        const float dx = tx - 128.0f, dy = ty - 140.0f;
        if (dx * dx + dy * dy > 95.0f * 95.0f) continue;
        ++inside;
        const Color c = shot->GetPixel(px, py);
        if (!render_test::Near(c, Color(0.36f, 0.8f, 0.37f, 1), 0.03f)) ++seams;
      }
    EXPECT_GT(inside, 5000);
    EXPECT_EQ(seams, 0) << "pixels of the background inside the crown";
    engine::DestroyImmediate(tree->gameObject());
    engine::DestroyImmediate(cam->gameObject());
  }
}

}  // namespace
