#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/RenderSystem.h"
#include "tests/engine/render/RenderTestSupport.h"

// Race backgrounds are pictures several screens wide, mostly empty, drawn magnified and cut by
// the screen's edges. Cut or whole, they must show the same thing: no missing column of strips,
// no slipped texel, no band of garbage where a stretched picture runs far past the screen.
namespace {

using engine::Color;

constexpr float kPixelsPerUnit = 48.0f;  // of the views below
const Color kTint(0.9f, 0.95f, 1.0f, 1.0f);

// A picture in the manner of a cloud layer: blobs with a dark rim and a top-to-bottom shade on
// a transparent field, so that it is drawn as strips, and a slip of one texel shows.
std::shared_ptr<engine::Texture2D> CloudPicture() {
  auto t = engine::Texture2D::Create(256, 128);
  struct Blob {
    float x, y, rx, ry;
    Color fill;
  };
  const Blob blobs[] = {{40, 70, 34, 30, {0.85f, 0.92f, 1, 1}},
                        {120, 50, 44, 36, {0.7f, 0.6f, 0.95f, 1}},
                        {205, 90, 40, 30, {0.55f, 0.85f, 0.55f, 1}}};
  for (int y = 0; y < t->height(); ++y)
    for (int x = 0; x < t->width(); ++x)
      for (const Blob& b : blobs) {
        const float dx = (x + 0.5f - b.x) / b.rx, dy = (y + 0.5f - b.y) / b.ry;
        const float d = std::sqrt(dx * dx + dy * dy);
        if (d > 1.0f) continue;
        const float shade = 0.55f + 0.45f * static_cast<float>(y) / t->height();
        t->SetPixel(x, y,
                    d > 0.85f ? Color(0.3f, 0.35f, 0.45f, 1)
                              : Color(b.fill.r * shade, b.fill.g * shade, b.fill.b * shade, 1));
      }
  t->Apply();
  return t;
}

class BigSpriteDrawingTest : public render_test::RenderTest {
 protected:
  // A camera at `centre` drawing `w`×`h` pixels at kPixelsPerUnit.
  std::shared_ptr<engine::RenderTexture> View(glm::vec2 centre, int w, int h) {
    auto* go = engine::GameObject::Create("Camera");
    go->transform()->SetPosition({centre.x, centre.y, -10});
    auto* cam = go->AddComponent<engine::Camera>();
    cam->orthographicSize = static_cast<float>(h) / (2.0f * kPixelsPerUnit);
    cam->backgroundColor = Color::black();
    auto rt = engine::RenderTexture::Create(w, h);
    cam->SetTargetTexture(rt);
    return rt;
  }
  static std::shared_ptr<engine::Texture2D> Read(const engine::RenderTexture& rt) {
    auto tex = engine::Texture2D::Create(rt.width(), rt.height());
    EXPECT_TRUE(tex->ReadPixels(rt, {0, 0, rt.width(), rt.height()}, 0, 0));
    return tex;
  }
  static int Channel(const engine::Texture2D& t, int x, int y, int c) {
    return t.data()[(static_cast<std::size_t>(y) * t.width() + x) * 4 + c];
  }
  // Pixels of `part` outside the range of the pixels around the same place of `whole` (placed
  // at `dx`, `dy` in it): an edge landing part of a pixel over is the same picture, a gap or a
  // slip of a magnified texel is not.
  static int Mismatches(const engine::Texture2D& part, const engine::Texture2D& whole, int dx,
                        int dy) {
    int bad = 0;
    for (int y = 0; y < part.height(); ++y)
      for (int x = 0; x < part.width(); ++x)
        for (int c = 0; c < 3; ++c) {
          int lo = 255, hi = 0;
          for (int oy = -1; oy <= 1; ++oy)
            for (int ox = -1; ox <= 1; ++ox) {
              const int wx = std::clamp(x + dx + ox, 0, whole.width() - 1);
              const int wy = std::clamp(y + dy + oy, 0, whole.height() - 1);
              lo = std::min(lo, Channel(whole, wx, wy, c));
              hi = std::max(hi, Channel(whole, wx, wy, c));
            }
          const int v = Channel(part, x, y, c);
          if (v < lo - 4 || v > hi + 4) {
            ++bad;
            break;
          }
        }
    return bad;
  }
  // Pixels of a view centred at `centre` (w×h) showing `sprite` (centred at the origin) that
  // lie outside the range of the texels around their place in the picture, as drawn over black
  // under kTint: a column of strips missing, or a strip shifted, shows here.
  static int OffThePicture(const engine::Texture2D& view, glm::vec2 centre,
                           const engine::Sprite& sprite) {
    const engine::Texture2D& pic = *sprite.texture();
    const glm::vec2 size = sprite.size();
    const float texelsPerUnit = pic.width() / size.x;
    int bad = 0;
    for (int y = 0; y < view.height(); ++y)
      for (int x = 0; x < view.width(); ++x) {
        const float wx = centre.x + (x + 0.5f - view.width() / 2.0f) / kPixelsPerUnit;
        const float wy = centre.y - (y + 0.5f - view.height() / 2.0f) / kPixelsPerUnit;
        const float u = (wx + size.x / 2) * texelsPerUnit, v = (size.y / 2 - wy) * texelsPerUnit;
        if (u < 2 || v < 2 || u > pic.width() - 2 || v > pic.height() - 2) continue;
        for (int c = 0; c < 3; ++c) {
          int lo = 255, hi = 0;
          for (int ty = static_cast<int>(v - 1.5f); ty <= static_cast<int>(v + 0.5f); ++ty)
            for (int tx = static_cast<int>(u - 1.5f); tx <= static_cast<int>(u + 0.5f); ++tx) {
              const Color t = pic.GetPixel(tx, ty);
              const float tint = c == 0 ? kTint.r : c == 1 ? kTint.g : kTint.b;
              const float ch = c == 0 ? t.r : c == 1 ? t.g : t.b;
              const int e = static_cast<int>(ch * t.a * tint * 255.0f + 0.5f);
              lo = std::min(lo, e), hi = std::max(hi, e);
            }
          const int got = Channel(view, x, y, c);
          if (got < lo - 6 || got > hi + 6) {
            ++bad;
            break;
          }
        }
      }
    return bad;
  }
};

TEST_F(BigSpriteDrawingTest, ABigPicturePartlyInViewShowsWhatItShowsDrawnWhole) {
  // 256×128 texels over 8×4 units: 1.5 pixels per texel.
  auto sprite = engine::Sprite::Create(CloudPicture(), {0, 0, 256, 128}, {0.5f, 0.5f}, 32.0f);
  ASSERT_GT(sprite->contentStrips().size(), 1u) << "the picture should be drawn as strips";
  // Tinted, as the race hazes its background layers.
  Put(sprite, {0, 0, 0})->color = kTint;
  // The whole picture in a big view; small views around the same centres cut it at their
  // edges (left and top, right and bottom, all four). Each small view is the middle of its big
  // one, on the same pixel grid.
  struct Case {
    const char* name;
    glm::vec2 centre;
    int w, h;
  };
  const Case cases[] = {{"cut left and top", {3.5f, -1.5f}, 144, 96},
                        {"cut right and bottom", {-2.75f, 1.25f}, 144, 96},
                        {"cut on all sides", {0.25f, 0.5f}, 240, 120}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto part = View(c.centre, c.w, c.h);
    // 20×14 units: holds the whole picture wherever the centre is.
    auto whole = View(c.centre, 960, 672);
    Frames(1);
    auto p = Read(*part), w = Read(*whole);
    // Something of the picture shows in the cut view (not only its black background).
    int lit = 0;
    for (int i = 0; i < c.w * c.h; ++i) lit += p->data()[i * 4] + p->data()[i * 4 + 1] > 40;
    EXPECT_GT(lit, c.w * c.h / 10) << lit;
    EXPECT_EQ(OffThePicture(*w, c.centre, *sprite), 0);
    EXPECT_EQ(Mismatches(*p, *w, (960 - c.w) / 2, (672 - c.h) / 2), 0);
  }
}

TEST_F(BigSpriteDrawingTest, AStretchedPatchRunningFarPastTheViewCoversItInItsOwnColour) {
  // The stretched base under a hill layer: 8×16 texels at the bottom edge of a bigger picture
  // (whose other texels are of another colour), 16×32 units, reaching far below the view.
  auto t = engine::Texture2D::Create(256, 128, {0.65f, 0.6f, 0.95f, 1});
  const Color base(0.55f, 0.85f, 0.55f, 1);
  for (int y = 112; y < 128; ++y)
    for (int x = 16; x < 24; ++x) t->SetPixel(x, y, base);
  t->Apply();
  auto patch = engine::Sprite::Create(t, {16, 112, 8, 16}, {0, 0}, 0.5f);
  // Over the lower half of a 192×96 view (4×2 units around the origin) and 31 units below it.
  Put(patch, {-8, -32, 0})->color = kTint;
  auto view = View({0, 0}, 192, 96);
  Frames(1);
  auto p = Read(*view);
  int wrong = 0;
  for (int y = 48; y < 96; ++y)  // the view's lower half: y below 0
    for (int x = 0; x < 192; ++x)
      if (!render_test::Near(p->GetPixel(x, y), base * kTint, 0.02f)) ++wrong;
  EXPECT_EQ(wrong, 0);
  // Above the patch's top edge the view stays clear.
  EXPECT_TRUE(render_test::Near(p->GetPixel(96, 10), Color::black()));
}

}  // namespace
