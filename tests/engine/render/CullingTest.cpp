#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace {

using engine::Color;
using render_test::Near;

class CullingTest : public render_test::RenderTest {
 protected:
  engine::RenderSystem& rs() { return *engine::RenderSystem::instance(); }
  // Draws one frame; returns the picture and sets `triangles` to what reached the device.
  std::shared_ptr<engine::Texture2D> Draw(bool culling, std::uint64_t& triangles) {
    rs().SetCulling(culling);
    const std::uint64_t before = rs().device().trianglesDrawn();
    Frames(1);
    triangles = rs().device().trianglesDrawn() - before;
    return ReadBack();
  }
  void ExpectSamePicture(const engine::Texture2D& a, const engine::Texture2D& b) {
    ASSERT_EQ(a.width(), b.width());
    int differing = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(a.width()) * a.height() * 4; ++i)
      if (a.data()[i] != b.data()[i]) ++differing;
    EXPECT_EQ(differing, 0);
  }
};

// A wavy ground strip 400 units long, one quad per 0.1 unit, coloured along its length: the
// shape of a track's mesh.
std::shared_ptr<engine::Mesh> LongStrip() {
  auto m = std::make_shared<engine::Mesh>();
  const int quads = 4000;
  for (int i = 0; i <= quads; ++i) {
    const float x = -200.0f + 0.1f * static_cast<float>(i);
    const float top = 0.5f * std::sin(x * 0.7f);
    m->vertices.push_back({x, top - 1.5f, 0});
    m->vertices.push_back({x, top, 0});
    const float f = static_cast<float>(i % 50) / 50.0f;
    m->colors.push_back({f, 1 - f, 0.5f, 1});
    m->colors.push_back({f, 0.5f, 1 - f, 1});
  }
  for (int i = 0; i < quads; ++i) {
    const int a = 2 * i;
    m->triangles.insert(m->triangles.end(), {a, a + 2, a + 1, a + 1, a + 2, a + 3});
  }
  return m;
}

TEST_F(CullingTest, ALongMeshDrawsTheSamePictureFromAFractionOfItsTriangles) {
  auto* cam = MakeCamera(96, 64, 2.0f);
  auto* go = engine::GameObject::Create("Ground");
  auto* mesh = go->AddComponent<engine::MeshRenderer>();
  mesh->SetMesh(LongStrip());
  EXPECT_GT(mesh->chunkCount(), 20);
  // The view moves along the strip, then the strip itself moves and turns a little.
  const std::vector<glm::vec3> cameras = {{0, 0, -10}, {150, 0, -10}, {-197, 0, -10}};
  for (int pose = 0; pose < 4; ++pose) {
    if (pose < 3) {
      cam->transform()->SetPosition(cameras[static_cast<std::size_t>(pose)]);
    } else {
      cam->transform()->SetPosition({0, 0, -10});
      go->transform()->SetPosition({3.0f, 0.4f, 0});
      go->transform()->SetEulerAngles({0, 0, 4});
    }
    std::uint64_t all = 0, culled = 0;
    auto full = Draw(false, all);
    auto part = Draw(true, culled);
    SCOPED_TRACE(pose);
    ExpectSamePicture(*full, *part);
    EXPECT_EQ(all, 8000u);
    EXPECT_LT(culled, all / 20);
    EXPECT_GT(culled, 0u);
  }
}

TEST_F(CullingTest, OnlyRenderersWhollyOutsideTheViewAreLeftOut) {
  MakeCamera();                            // 4 x 4 units about the origin
  Put(Solid({1, 0, 0, 1}), {1.9f, 0, 0});  // mostly outside the right edge, its left part in
  Put(Solid({0, 1, 0, 1}), {0, 2.3f, 0});  // a fifth of it reaches below the top edge
  Put(Solid({0, 0, 1, 1}), {30, 0, 0});    // far away
  auto* turned = Put(Solid({1, 1, 0, 1}, 16), {2.2f, -2.2f, 0});
  turned->transform()->SetEulerAngles({0, 0, 45});  // only its corner reaches into the view
  const std::uint64_t before = rs().renderersCulled();
  Frames(1);
  auto tex = ReadBack();
  EXPECT_EQ(rs().renderersCulled() - before, 1u);
  EXPECT_TRUE(Near(tex->GetPixel(62, 32), {1, 0, 0, 1}));
  EXPECT_TRUE(Near(tex->GetPixel(32, 1), {0, 1, 0, 1}));
  EXPECT_TRUE(Near(tex->GetPixel(63, 63), {1, 1, 0, 1}));
}

TEST_F(CullingTest, ParticlesAreCulledByWhereTheyAreNotWhereTheirEmitterIs) {
  MakeCamera();
  auto* go = engine::GameObject::Create("Dust");
  auto* ps = go->AddComponent<engine::ParticleSystem>();
  ps->worldSpace = true;
  ps->Emit(1);
  go->transform()->SetPosition({40, 0, 0});  // the emitter leaves; its particle stays in view
  std::uint64_t before = rs().renderersCulled();
  Frames(1);
  EXPECT_EQ(rs().renderersCulled() - before, 0u);
  auto* far = engine::GameObject::Create("FarDust");
  far->transform()->SetPosition({40, 0, 0});
  auto* farPs = far->AddComponent<engine::ParticleSystem>();
  farPs->worldSpace = true;
  farPs->Emit(1);
  go->transform()->SetPosition({0, 0, 0});  // and back: nothing of this one is out there
  before = rs().renderersCulled();
  Frames(1);
  EXPECT_EQ(rs().renderersCulled() - before, 1u);
  glm::vec2 lo, hi;
  ASSERT_TRUE(farPs->CullingRect(lo, hi));
  EXPECT_NEAR((lo.x + hi.x) * 0.5f, 40.0f, 2.0f);
}

TEST_F(CullingTest, AMeshTakesANewTintAndANewMeshAtOnce) {
  MakeCamera();
  auto* go = engine::GameObject::Create("Quad");
  go->transform()->SetLocalScale({2, 2, 1});
  auto* mesh = go->AddComponent<engine::MeshRenderer>();
  mesh->material()->SetColor("_Color", Color(1, 0, 0, 1));
  Frames(1);
  EXPECT_TRUE(Near(ReadBack()->GetPixel(32, 32), {1, 0, 0, 1}));
  mesh->material()->SetColor("_Color", Color(0, 0, 1, 1));
  Frames(1);
  EXPECT_TRUE(Near(ReadBack()->GetPixel(32, 32), {0, 0, 1, 1}));
  // A triangle pointing off to the right, one bad index in a second triangle that is skipped.
  auto tri = std::make_shared<engine::Mesh>();
  tri->vertices = {{0, -0.5f, 0}, {1, 0, 0}, {0, 0.5f, 0}};
  tri->colors = {Color::white(), Color::white(), Color::white()};
  tri->triangles = {0, 1, 2, 0, 1, 7};
  mesh->SetMesh(tri);
  Frames(1);
  auto tex = ReadBack();
  EXPECT_TRUE(Near(tex->GetPixel(40, 32), {0, 0, 1, 1}));
  EXPECT_TRUE(Near(tex->GetPixel(24, 32), {0, 0, 0, 1}));
}

}  // namespace

namespace {

// A hill against an empty sky, as a background layer's picture: the sprite draws only its
// strips, and gives the picture the whole quad gives (texel for pixel here), flipped or not.
TEST_F(CullingTest, ABigSpriteDrawsOnlyWhatItShowsAndLooksTheSame) {
  MakeCamera(160, 80, 2.5f);  // 16 pixels a unit, texels on pixels
  auto tex = engine::Texture2D::Create(192, 64, Color(0, 0, 0, 0));
  for (int x = 0; x < 192; ++x)
    for (int y = 32 + static_cast<int>(20 * std::sin(x * 0.1f)); y < 64; ++y)
      tex->SetPixel(x, y, Color(0.2f + 0.004f * x, 0.8f, 0.3f, y % 9 == 0 ? 0.5f : 1.0f));
  tex->Apply();
  auto sprite = engine::Sprite::Create(tex, {0, 0, 192, 64}, {0.5f, 0.5f}, 16.0f);
  EXPECT_GT(sprite->contentStrips().size(), 4u);
  for (bool flip : {false, true}) {
    auto* sr = Put(sprite, {0, 0, 0});
    sr->flipX = flip;
    sr->flipY = flip;
    Frames(1);
    auto strips = ReadBack();
    engine::Destroy(sr->gameObject());
    // The whole picture as it lands: 192×64 texels centred on the 160×80 view, over black.
    auto whole = engine::Texture2D::Create(160, 80, Color::black());
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 160; ++x) {
        const int tx = x + 16, ty = y - 8;
        if (ty < 0 || ty >= 64) continue;
        const Color t = tex->GetPixel(flip ? 191 - tx : tx, flip ? 63 - ty : ty);
        whole->SetPixel(x, y, Color(t.r * t.a, t.g * t.a, t.b * t.a, 1));
      }
    SCOPED_TRACE(flip);
    // Texture coordinates come out a hair apart, so a texel may land one pixel over; anything
    // further off (a missing strip, a wrong flip) has no match nearby.
    int differing = 0;
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 160; ++x) {
        bool matched = false;
        for (int dy = -1; dy <= 1 && !matched; ++dy)
          for (int dx = -1; dx <= 1 && !matched; ++dx)
            matched = Near(strips->GetPixel(x, y), whole->GetPixel(x + dx, y + dy), 0.01f);
        if (!matched) ++differing;
      }
    EXPECT_EQ(differing, 0);
    int hill = 0;  // the hill is there at all
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 160; ++x) hill += strips->GetPixel(x, y).g > 0.7f;
    EXPECT_GT(hill, 2000);
  }
}

}  // namespace

namespace {

// Opaque rows of a big picture: sky on top, ground below, one hole in the ground.
TEST(OpaqueContentTest, StripsKnowTheirOpaqueRowsWithAFilteringMargin) {
  auto tex = engine::Texture2D::Create(256, 128, Color(0, 0, 0, 0));
  for (int y = 40; y < 128; ++y)
    for (int x = 0; x < 256; ++x) tex->SetPixel(x, y, Color(0.5f, 0.4f, 0.2f, 1));
  tex->SetPixel(100, 80, Color(0.5f, 0.4f, 0.2f, 0.9f));
  tex->SetPixel(200, 100, Color(0.6f, 0.4f, 0.2f, 1));  // opaque, another colour
  tex->Apply();
  auto sprite = engine::Sprite::Create(tex, {0, 0, 256, 128}, {0.5f, 0.5f}, 16.0f);
  const auto& strips = sprite->contentStrips();
  ASSERT_EQ(strips.size(), 8u);  // 32 texels each
  struct Case {
    std::size_t strip;
    int top, bottom;  // texel rows of the opaque part, [top, bottom)
  };
  // Rows 40..127 are opaque: one row in from each end. Strip 3 (columns 96..127, filtering
  // reads 95..128) holds the hole and keeps the longer run, below it; strip 2 ends before it.
  for (const Case& c : {Case{0, 41, 127}, Case{2, 41, 127}, Case{3, 82, 127}, Case{7, 41, 127}}) {
    SCOPED_TRACE(c.strip);
    const engine::Sprite::Strip& s = strips[c.strip];
    EXPECT_FLOAT_EQ(s.oy0, c.top / 128.0f);
    EXPECT_FLOAT_EQ(s.oy1, c.bottom / 128.0f);
    EXPECT_LE(s.y0, 39 / 128.0f);  // the see-through rows above are still drawn
  }
  EXPECT_FALSE(sprite->plainWhite());
  // Drawn at once across all eight strips: the rows every strip has opaque (8 x 45 beats the
  // first three's 3 x 86 or the last four's 4 x 86).
  std::size_t first = 9, last = 9;
  const engine::Sprite::Strip* band = sprite->opaqueBand(first, last);
  ASSERT_NE(band, nullptr);
  EXPECT_EQ(first, 0u);
  EXPECT_EQ(last, 7u);
  EXPECT_FLOAT_EQ(band->x0, 0.0f);
  EXPECT_FLOAT_EQ(band->x1, 1.0f);
  EXPECT_FLOAT_EQ(band->oy0, 82 / 128.0f);
  EXPECT_FLOAT_EQ(band->oy1, 127 / 128.0f);

  // Rows of one colour, inside the opaque ones, one row in from each end: strip 6 (columns
  // 192..223, filtering reads 191..224) holds the odd texel in row 100 and keeps the longer
  // run above it.
  struct Flat {
    std::size_t strip;
    int top, bottom;
  };
  for (const Flat& f : {Flat{0, 41, 127}, Flat{3, 82, 127}, Flat{6, 41, 99}}) {
    SCOPED_TRACE(f.strip);
    const engine::Sprite::Strip& s = strips[f.strip];
    EXPECT_FLOAT_EQ(s.fy0, f.top / 128.0f);
    EXPECT_FLOAT_EQ(s.fy1, f.bottom / 128.0f);
    EXPECT_EQ(s.flat[0], 128);
    EXPECT_EQ(s.flat[3], 255);
  }
  EXPECT_TRUE(sprite->hasFlatRows());
  // Across strips at once: 0..5 share rows 82..126 (6 x 45 beats all eight's 8 x 17).
  const engine::Sprite::Strip* flat = sprite->flatBand(first, last);
  ASSERT_NE(flat, nullptr);
  EXPECT_EQ(first, 0u);
  EXPECT_EQ(last, 5u);
  EXPECT_FLOAT_EQ(flat->fy0, 82 / 128.0f);
  EXPECT_FLOAT_EQ(flat->fy1, 127 / 128.0f);
}

TEST(OpaqueContentTest, SmallPicturesAreOpaqueOrOfOneColourOnlyWithTheirBorder) {
  struct Case {
    const char* name;
    Color fill, odd;  // odd: the texel at (9, 9), just outside the rectangle [1, 9)
    bool opaque, plain, white;
  };
  const Case cases[] = {
      {"one colour", Color(0.2f, 0.6f, 1.0f, 1), Color(0.2f, 0.6f, 1.0f, 1), true, true, false},
      {"white", Color::white(), Color::white(), true, true, true},
      {"see-through border", Color::white(), Color(1, 1, 1, 0.5f), false, false, false},
      {"grey border", Color::white(), Color(0.9f, 0.9f, 0.9f, 1), true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto tex = engine::Texture2D::Create(12, 12, c.fill);
    tex->SetPixel(9, 9, c.odd);
    tex->Apply();
    auto sprite = engine::Sprite::Create(tex, {1, 1, 8, 8});
    ASSERT_EQ(sprite->contentStrips().size(), 1u);
    const engine::Sprite::Strip& s = sprite->contentStrips()[0];
    EXPECT_EQ(s.oy0 < s.oy1, c.opaque);
    EXPECT_EQ(sprite->plainColour() != nullptr, c.plain);
    if (c.plain) {
      EXPECT_EQ(sprite->plainColour()[1], engine::RenderDevice::ToByte(c.fill.g));
    }
    EXPECT_EQ(sprite->plainWhite(), c.white);
  }
}

// A hill picture with a solid foot, filling a 320x240 target over a coloured sky: its opaque
// rows are drawn without blending and the picture is what blending everything gives (the
// whole picture, tinted, over the sky); a see-through tint keeps everything blended.
TEST_F(CullingTest, OpaquePartsDrawUnblendedAndLookTheSame) {
  auto* cam = MakeCamera(320, 240, 7.5f);  // 16 pixels a unit
  cam->backgroundColor = Color(0.4f, 0.7f, 1.0f, 1);
  auto tex = engine::Texture2D::Create(320, 240, Color(0, 0, 0, 0));
  for (int x = 0; x < 320; ++x)
    for (int y = 90 + static_cast<int>(30 * std::sin(x * 0.05f)); y < 240; ++y)
      tex->SetPixel(x, y, Color(0.2f + 0.002f * x, 0.8f, 0.3f, y < 130 && x % 7 == 0 ? 0.6f : 1));
  tex->Apply();
  auto sprite = engine::Sprite::Create(tex, {0, 0, 320, 240}, {0.5f, 0.5f}, 16.0f);
  engine::RenderDevice& device = rs().device();
  for (float alpha : {1.0f, 0.5f}) {
    SCOPED_TRACE(alpha);
    auto* sr = Put(sprite, {0, 0, 0});
    sr->color = Color(0.9f, 1, 0.95f, alpha);
    device.ResetStats();
    Frames(1);
    const std::uint64_t unblended = device.trianglesUnblended();
    auto cut = ReadBack();
    engine::Destroy(sr->gameObject());
    // The whole picture as it lands, texel for pixel, tinted and blended over the sky.
    auto whole = engine::Texture2D::Create(320, 240);
    for (int y = 0; y < 240; ++y)
      for (int x = 0; x < 320; ++x) {
        const Color t = tex->GetPixel(x, y) * Color(0.9f, 1, 0.95f, alpha);
        whole->SetPixel(x, y, Color::Lerp(cam->backgroundColor, Color(t.r, t.g, t.b, 1), t.a));
      }
    if (alpha >= 1.0f) {
      EXPECT_GT(unblended, 0u);
    } else {
      EXPECT_EQ(unblended, 0u);
    }
    int differing = 0;  // as above: a texel may land one pixel over
    for (int y = 0; y < 240; ++y)
      for (int x = 0; x < 320; ++x) {
        bool matched = false;
        for (int dy = -1; dy <= 1 && !matched; ++dy)
          for (int dx = -1; dx <= 1 && !matched; ++dx)
            matched = Near(cut->GetPixel(x, y), whole->GetPixel(x + dx, y + dy), 0.01f);
        if (!matched) ++differing;
      }
    EXPECT_EQ(differing, 0);
  }
}

// Hills in flat colours, as the track art is: a snow cap and a body of one colour each under
// a shaded, soft-edged outline. The flat rows are filled as plain colour, through the picture's
// colour transform and the renderer's tint, and the picture is what blending every texel gives.
TEST_F(CullingTest, RowsOfOneColourDrawAsPlainFillsAndLookTheSame) {
  auto* cam = MakeCamera(320, 240, 7.5f);  // 16 pixels a unit
  cam->backgroundColor = Color(0.4f, 0.7f, 1.0f, 1);
  auto tex = engine::Texture2D::Create(320, 240, Color(0, 0, 0, 0));
  for (int x = 0; x < 320; ++x) {
    const int top = 90 + static_cast<int>(30 * std::sin(x * 0.05f));
    for (int y = top; y < 240; ++y) {
      Color c(0.30f, 0.70f, 0.35f, 1);                                                 // the body
      if (y < top + 6) c = Color(0.2f + 0.002f * x, 0.4f, 0.5f, y == top ? 0.4f : 1);  // outline
      if (x >= 40 && x < 120 && y >= top + 6 && y < 150) c = Color(0.95f, 0.97f, 1.0f, 1);
      tex->SetPixel(x, y, c);
    }
  }
  tex->Apply();
  auto sprite = engine::Sprite::Create(tex, {0, 0, 320, 240}, {0.5f, 0.5f}, 16.0f);
  ASSERT_TRUE(sprite->hasFlatRows());
  engine::RenderDevice& device = rs().device();
  struct Case {
    const char* what;
    Color tint, scale, offset;
  };
  const Case cases[] = {
      {"tinted", Color(0.9f, 1, 0.95f, 1), Color::white(), Color::clear()},
      {"hazed", Color::white(), Color(0.45f, 0.5f, 0.48f, 1), Color(0.4f, 0.46f, 0.5f, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tex->SetColourTransform(c.scale, c.offset);
    auto* sr = Put(sprite, {0, 0, 0});
    sr->color = c.tint;
    device.ResetStats();
    Frames(1);
    EXPECT_GT(device.trianglesUntextured(), 0u);
    auto drawn = ReadBack();
    engine::Destroy(sr->gameObject());
    auto whole = engine::Texture2D::Create(320, 240);
    for (int y = 0; y < 240; ++y)
      for (int x = 0; x < 320; ++x) {
        const Color t = tex->GetPixel(x, y);
        const Color m(t.r * c.scale.r + c.offset.r, t.g * c.scale.g + c.offset.g,
                      t.b * c.scale.b + c.offset.b, t.a);
        const Color d = m * c.tint;
        whole->SetPixel(x, y, Color::Lerp(cam->backgroundColor, Color(d.r, d.g, d.b, 1), d.a));
      }
    // As above: a texel may land one pixel over; the software renderer's blending of the
    // soft edge rounds a few levels off once the colours are mapped.
    int differing = 0;
    for (int y = 0; y < 240; ++y)
      for (int x = 0; x < 320; ++x) {
        bool matched = false;
        for (int dy = -1; dy <= 1 && !matched; ++dy)
          for (int dx = -1; dx <= 1 && !matched; ++dx)
            matched = Near(drawn->GetPixel(x, y), whole->GetPixel(x + dx, y + dy), 0.016f);
        if (!matched) ++differing;
      }
    EXPECT_EQ(differing, 0);
  }
}

// A ground fill mesh is drawn unblended only while its picture and colours are all opaque.
TEST_F(CullingTest, MeshesBlendUnlessPictureAndColoursAreOpaque) {
  MakeCamera(64, 64, 2.0f);
  struct Case {
    const char* name;
    float texelAlpha, vertexAlpha, tintAlpha;
    bool unblended;
  };
  const Case cases[] = {
      {"opaque", 1, 1, 1, true},
      {"a see-through texel", 0.5f, 1, 1, false},
      {"a see-through vertex", 1, 0.5f, 1, false},
      {"a see-through tint", 1, 1, 0.5f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto tex = engine::Texture2D::Create(8, 8, Color(0.5f, 0.3f, 0.1f, 1));
    tex->SetPixel(3, 3, Color(0.5f, 0.3f, 0.1f, c.texelAlpha));
    tex->Apply();
    auto m = std::make_shared<engine::Mesh>(engine::Mesh::Quad());
    m->colors = {Color::white(), Color::white(), Color::white(), Color(1, 1, 1, c.vertexAlpha)};
    auto* go = engine::GameObject::Create("Fill");
    go->transform()->SetLocalScale({3, 3, 1});
    auto* mesh = go->AddComponent<engine::MeshRenderer>();
    mesh->SetMesh(m);
    mesh->material()->SetTexture("_MainTex", tex);
    mesh->material()->SetColor("_Color", Color(1, 1, 1, c.tintAlpha));
    rs().device().ResetStats();
    Frames(1);
    EXPECT_EQ(rs().device().trianglesUnblended() > 0, c.unblended);
    EXPECT_GT(rs().device().trianglesDrawn(), 0u);
    engine::Destroy(go);
  }
}

}  // namespace
