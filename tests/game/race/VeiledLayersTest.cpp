#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/TextureCache.h"
#include "game/race/Parallaxer.h"
#include "tests/engine/render/RenderTestSupport.h"

// The sky's veil over the background layers, drawn as a pass of its own or folded into the
// layers' pictures and the clear colour: the picture must be the same either way.
namespace {

using engine::Color;

constexpr Color kVeil{0.80f, 0.92f, 1.0f, 0.5f};
constexpr Color kSky{0.56f, 0.83f, 1.0f, 1.0f};

class VeiledLayersTest : public render_test::RenderTest {
 protected:
  void SetUp() override {
    package = std::filesystem::path(::testing::TempDir()) /
              ("zk_veiled_layers_" + std::to_string(::getpid()));
    std::filesystem::create_directories(package / "art");
    // Far hills: see-through sky on top (the clear colour shows), a soft edge, then opaque.
    WritePicture("art/far.png", [](int x, int y, std::uint8_t* p) {
      const int edge = 8 + (x % 16) / 4;
      if (y < edge) return;
      p[0] = static_cast<std::uint8_t>(x * 4);
      p[1] = static_cast<std::uint8_t>(200 - y * 3);
      p[2] = static_cast<std::uint8_t>(60 + (x * y) % 100);
      p[3] = static_cast<std::uint8_t>(std::min(255, (y - edge + 1) * 70));
    });
    // Near hills: a rolling top with a two-texel fade, texels above it transparent black.
    WritePicture("art/near.png", [](int x, int y, std::uint8_t* p) {
      const float top = 14.0f + 6.0f * std::sin(static_cast<float>(x) / 5.0f);
      const float in = static_cast<float>(y) - top;
      if (in < 0.0f) return;
      p[0] = static_cast<std::uint8_t>(40 + y * 2);
      p[1] = static_cast<std::uint8_t>(160 - x);
      p[2] = 30;
      p[3] = static_cast<std::uint8_t>(std::min(255.0f, (in + 0.5f) * 110.0f));
    });
    assetsDir = package.string();
    RenderTest::SetUp();
    cam = MakeCamera(96, 64, 2.0f);
    cam->backgroundColor = kSky;
    far = Layer("Far", "art/far.png", -101, 0.0f, {0.85f, 0.90f, 1.0f, 1.0f});
    near = Layer("Near", "art/near.png", -100, -0.9f, {0.70f, 0.95f, 0.80f, 1.0f});
    veil = Put(Solid(Color::white(), 4), {0, 0, 1}, -50);
    veil->transform()->SetLocalScale({40, 40, 1});
    veil->color = kVeil;
  }
  void TearDown() override {
    sprites.clear();
    engine::TextureCache::Clear();
    RenderTest::TearDown();
    std::filesystem::remove_all(package);
  }
  template <class F>
  void WritePicture(const std::string& path, F texel) {
    std::vector<std::uint8_t> px(64 * 32 * 4, 0);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 64; ++x) texel(x, y, &px[(y * 64 + x) * 4]);
    ASSERT_TRUE(engine::PngCodec::WriteFile((package / path).string(), 64, 32, px.data()));
  }
  // A background layer of one picture from the package, laid out by the camera.
  zk::Parallaxer* Layer(const char* name, const char* picture, int order, float y, Color tint) {
    auto tex = engine::TextureCache::Get(picture);
    EXPECT_NE(tex, nullptr);
    sprites.push_back(engine::Sprite::Create(tex, {0, 0, 64, 32}, {0.5f, 0.5f}, 16.0f));
    auto* go = engine::GameObject::Create(name);
    auto* layer = go->AddComponent<zk::Parallaxer>();
    layer->currCamera = cam;
    layer->parallaxSprites = {sprites.back().get()};
    layer->offsetPosition = {0.0f, y};
    layer->UseExplicitSorting = true;
    layer->ExplicitSorting = order;
    layer->SetTint(tint);
    return layer;
  }
  // The largest channel difference between two shots.
  static int MaxDifference(const engine::Texture2D& a, const engine::Texture2D& b) {
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
      for (int x = 0; x < a.width(); ++x) {
        const Color p = a.GetPixel(x, y), q = b.GetPixel(x, y);
        for (float d : {p.r - q.r, p.g - q.g, p.b - q.b})
          worst = std::max(worst, static_cast<int>(std::lround(std::abs(d) * 255.0f)));
      }
    return worst;
  }
  bool Fold() { return zk::Parallaxer::FoldVeil(*veil, {far, near}, *cam); }

  std::filesystem::path package;
  std::vector<std::shared_ptr<engine::Sprite>> sprites;
  engine::Camera* cam = nullptr;
  zk::Parallaxer* far = nullptr;
  zk::Parallaxer* near = nullptr;
  engine::SpriteRenderer* veil = nullptr;
};

TEST_F(VeiledLayersTest, FoldedVeilDrawsTheSamePictureAlsoFromPicturesReadAgain) {
  Frames(2);
  auto veiled = ReadBack();
  const auto farPicture = sprites[0]->texture();
  // The pictures are on the device only: folding must reach what is read again from the files.
  ASSERT_FALSE(farPicture->pixelsResident());
  ASSERT_FALSE(sprites[1]->texture()->pixelsResident());

  ASSERT_TRUE(Fold());
  EXPECT_FALSE(veil->enabled());
  Frames(1);
  auto folded = ReadBack();
  // Rounding only; an unfolded layer would be off by half its distance to the veil's colour.
  EXPECT_LE(MaxDifference(*veiled, *folded), 3);
  // The sky between the far hills' tops is the hazed clear colour.
  const Color sky = folded->GetPixel(48, 2);
  EXPECT_TRUE(render_test::Near(sky, Color::Lerp(kSky, kVeil, kVeil.a).WithAlpha(1), 0.015f));

  // A lost graphics context: every picture comes back from its file, hazed again.
  engine::RenderDevice::current()->RecreateTextures();
  Frames(1);
  EXPECT_LE(MaxDifference(*veiled, *ReadBack()), 3);
  // The file's texels themselves are untouched.
  EXPECT_EQ(farPicture->GetPixel(3, 20), Color::FromBytes(12, 140, 120, 255));
  EXPECT_TRUE(errors.empty());
}

TEST_F(VeiledLayersTest, ALayerGoingHandsItsPicturesBackPlain) {
  Frames(2);
  ASSERT_TRUE(Fold());
  const auto farPicture = sprites[0]->texture();
  EXPECT_TRUE(farPicture->hasColourTransform());
  engine::Destroy(far->gameObject());
  Frames(1);
  EXPECT_FALSE(farPicture->hasColourTransform()) << "another scene drawing it would be hazed";
}

// What keeps the veil drawn: folding would change the picture.
TEST_F(VeiledLayersTest, TheVeilStaysDrawnWhenFoldingWouldChangeThePicture) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
  };
  const std::vector<Case> cases = {
      {"a sprite that is no layer's tile under the veil",
       [&] {
         Put(Solid({1, 0, 0, 1}), {0, 0, 0}, -60);
       }},
      {"a camera that does not clear",
       [&] { cam->clearFlags = engine::CameraClearFlags::Nothing; }},
      {"one picture wanted in two colourings", [&] { near->parallaxSprites = {sprites[0].get()}; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    c.arrange();
    Frames(2);
    EXPECT_FALSE(Fold());
    EXPECT_TRUE(veil->enabled());
    EXPECT_EQ(cam->backgroundColor, kSky);
    EXPECT_FALSE(sprites[0]->texture()->hasColourTransform());
    ASSERT_FALSE(far->Tiles().empty());
    EXPECT_EQ(far->Tiles()[0]->color, far->LayerColour());
  }
}

}  // namespace
