#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/AreaResample.h"
#include "engine/render/PngCodec.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace {

using engine::AreaResampler;
using engine::Color;
using engine::Texture2D;

struct Rgba {
  int r, g, b, a;
};

std::vector<Rgba> Shrink(int w, int h, const std::vector<std::uint8_t>& px, int dw, int dh) {
  AreaResampler shrink(w, h, dw, dh);
  std::vector<std::uint8_t> out(static_cast<std::size_t>(dw) * dh * 4, 0xEE);
  // In two bands, as the device asks for them.
  shrink.Rows(px.data(), static_cast<std::size_t>(w) * 4, 0, dh / 2, out.data(),
              static_cast<std::size_t>(dw) * 4);
  shrink.Rows(px.data(), static_cast<std::size_t>(w) * 4, dh / 2, dh,
              out.data() + static_cast<std::size_t>(dh / 2) * dw * 4,
              static_cast<std::size_t>(dw) * 4);
  std::vector<Rgba> texels;
  for (std::size_t i = 0; i < out.size(); i += 4)
    texels.push_back({out[i], out[i + 1], out[i + 2], out[i + 3]});
  return texels;
}

std::vector<std::uint8_t> Picture(int w, int h, Rgba (*at)(int x, int y)) {
  std::vector<std::uint8_t> px;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Rgba c = at(x, y);
      px.insert(px.end(), {static_cast<std::uint8_t>(c.r), static_cast<std::uint8_t>(c.g),
                           static_cast<std::uint8_t>(c.b), static_cast<std::uint8_t>(c.a)});
    }
  return px;
}

// Each shrunk texel is the average of the area it covers, colours weighted by alpha.
TEST(AreaResamplerTest, ShrunkTexelsAverageTheAreaTheyCover) {
  struct Case {
    const char* what;
    int w, h, dw, dh;
    Rgba (*at)(int x, int y);
    Rgba expect;  // every output texel
  };
  const Case cases[] = {
      {"one colour stays exact at any ratio",
       10,
       7,
       3,
       2,
       [](int, int) {
         return Rgba{40, 120, 250, 200};
       },
       {40, 120, 250, 200}},
      {"a checkerboard turns grey",
       8,
       8,
       4,
       4,
       [](int x, int y) {
         return (x + y) % 2 ? Rgba{255, 255, 255, 255} : Rgba{0, 0, 0, 255};
       },
       {128, 128, 128, 255}},
      // Transparent texels are black; averaged plainly, the red would darken to 128.
      {"edges keep their colour",
       4,
       4,
       2,
       2,
       [](int x, int) {
         return x % 2 ? Rgba{0, 0, 0, 0} : Rgba{255, 0, 0, 255};
       },
       {255, 0, 0, 128}},
      {"nothing visible stays all zero",
       6,
       6,
       4,
       4,
       [](int x, int) {
         return Rgba{x * 40, 90, 30, 0};
       },
       {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const auto out = Shrink(c.w, c.h, Picture(c.w, c.h, c.at), c.dw, c.dh);
    ASSERT_EQ(out.size(), static_cast<std::size_t>(c.dw * c.dh)) << c.what;
    for (const Rgba& t : out) {
      EXPECT_NEAR(t.r, c.expect.r, 1) << c.what;
      EXPECT_NEAR(t.g, c.expect.g, 1) << c.what;
      EXPECT_NEAR(t.b, c.expect.b, 1) << c.what;
      EXPECT_NEAR(t.a, c.expect.a, 1) << c.what;
    }
  }
  // A fractional ratio shares the texels across its boundaries: coverage is kept, and a step
  // lands between the texels either side of it.
  const auto step = Shrink(5, 1,
                           Picture(5, 1,
                                   [](int x, int) {
                                     return x < 2 ? Rgba{0, 0, 0, 255} : Rgba{0, 0, 0, 0};
                                   }),
                           2, 1);
  EXPECT_NEAR(step[0].a, 204, 1);  // texels 0 to 2.5, two of them opaque
  EXPECT_EQ(step[1].a, 0);
}

// Big pictures drawn small are held on the GPU at the size they are drawn.
class PictureFitTest : public render_test::RenderTest {
 protected:
  void SetUp() override {
    // A package with one 1024 x 1024 picture: red rising from left to right, opaque.
    package = std::filesystem::path(::testing::TempDir()) /
              ("zk_picture_fit_" + std::to_string(::getpid()));
    std::filesystem::create_directories(package / "art");
    std::vector<std::uint8_t> px(1024 * 1024 * 4);
    for (std::size_t i = 0; i < 1024 * 1024; ++i) {
      px[i * 4] = static_cast<std::uint8_t>((i % 1024) / 4);
      px[i * 4 + 1] = 60;
      px[i * 4 + 2] = 0;
      px[i * 4 + 3] = 255;
    }
    ASSERT_TRUE(
        engine::PngCodec::WriteFile((package / "art/ramp.png").string(), 1024, 1024, px.data()));
    assetsDir = package.string();
    RenderTest::SetUp();
    device = engine::RenderDevice::current();
    ASSERT_NE(device, nullptr);
    softwareDefault = device->downsampling();
    device->SetDownsampling(true);
    screen = engine::RenderTexture::Create(600, 600);
    picture = engine::TextureCache::Get("art/ramp.png");
    ASSERT_NE(picture, nullptr);
  }
  void TearDown() override {
    if (device) device->SetTarget(nullptr);
    picture.reset();
    engine::TextureCache::Clear();
    RenderTest::TearDown();
    std::filesystem::remove_all(package);
  }
  std::filesystem::path package;
  // The picture drawn as a square `px` pixels wide at the target's top-left.
  void Draw(const Texture2D& t, float px) {
    device->SetTarget(screen.get());
    const glm::vec2 corners[4] = {{0, px}, {px, px}, {px, 0}, {0, 0}};
    const glm::vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    device->DrawQuad(&t, corners, uvs, Color::white());
    device->Flush();
  }
  engine::RenderDevice* device = nullptr;
  std::shared_ptr<engine::RenderTexture> screen;
  std::shared_ptr<Texture2D> picture;
  bool softwareDefault = true;
};

TEST_F(PictureFitTest, CopiesFollowTheSizeDrawnAndTheWindow) {
  device->SetTarget(screen.get());
  const std::size_t before = device->textureBytes();
  Draw(*picture, 512);
  EXPECT_FLOAT_EQ(device->heldScale(picture.get()), 0.5f);
  EXPECT_EQ(device->textureBytes() - before, 512u * 512u * 4u);
  // The shrunk copy draws the picture: half way across, red is half way up.
  auto shot = Texture2D::Create(600, 600);
  ASSERT_TRUE(shot->ReadPixels(*screen, {0, 0, 600, 600}, 0, 0));
  const Color mid = shot->GetPixel(256, 100);
  EXPECT_NEAR(mid.r * 255.0f, 128.0f, 3.0f);
  EXPECT_NEAR(mid.g * 255.0f, 60.0f, 2.0f);
  // A colour transform baked into the copy is applied to the shrunk texels.
  picture->SetColourTransform({0.5f, 1, 1, 1}, {0, 0.2f, 0, 0});
  Draw(*picture, 512);
  EXPECT_FLOAT_EQ(device->heldScale(picture.get()), 0.5f);
  ASSERT_TRUE(shot->ReadPixels(*screen, {0, 0, 600, 600}, 0, 0));
  EXPECT_NEAR(shot->GetPixel(256, 100).r * 255.0f, 64.0f, 3.0f);
  EXPECT_NEAR(shot->GetPixel(256, 100).g * 255.0f, 111.0f, 3.0f);

  // Its pixels went once the GPU held the copy; a bigger copy reads them from the file again.
  EXPECT_FALSE(picture->pixelsResident());

  // Smaller for a moment, or a few per cent larger: the copy serves on.
  Draw(*picture, 300);
  EXPECT_FLOAT_EQ(device->heldScale(picture.get()), 0.5f);
  Draw(*picture, 550);
  EXPECT_FLOAT_EQ(device->heldScale(picture.get()), 0.5f);
  // Clearly larger: a bigger copy at once, with room to spare (700/1024 and a quarter, in 1/32
  // steps up), so that a camera widening further does not make one every frame.
  Draw(*picture, 700);
  EXPECT_FLOAT_EQ(device->heldScale(picture.get()), 0.875f);
  Draw(*picture, 750);
  EXPECT_FLOAT_EQ(device->heldScale(picture.get()), 0.875f);
  Draw(*picture, 950);
  EXPECT_FLOAT_EQ(device->heldScale(picture.get()), 1.0f);  // near 1:1 it is held whole

  // A new window size: the copy fits what the first whole frame at it drew.
  device->RefitPictures();
  Draw(*picture, 512);
  Draw(*picture, 256);
  device->Present();
  EXPECT_FLOAT_EQ(device->heldScale(picture.get()), 1.0f);
  Draw(*picture, 256);
  EXPECT_FLOAT_EQ(device->heldScale(picture.get()), 0.5f);

  // Meshes sample anywhere at a scale not known: whole.
  const std::vector<engine::RenderDevice::TriangleVertex> mesh = {
      {{0, 0}, {0, 0}, Color::white()},
      {{10, 0}, {1, 0}, Color::white()},
      {{0, 10}, {0, 1}, Color::white()}};
  device->DrawTriangles(picture.get(), mesh, {0, 1, 2});
  device->Flush();
  EXPECT_FLOAT_EQ(device->heldScale(picture.get()), 1.0f);
}

TEST_F(PictureFitTest, SmallMadeAndSoftwarePicturesStayWhole) {
  auto small = Texture2D::Create(512, 512, Color(0, 1, 0, 1));
  Draw(*small, 128);
  EXPECT_FLOAT_EQ(device->heldScale(small.get()), 1.0f);
  // Pictures made or edited in code are uploaded as they are, however often they change.
  auto made = Texture2D::Create(1024, 1024, Color(0, 1, 0, 1));
  Draw(*made, 256);
  EXPECT_FLOAT_EQ(device->heldScale(made.get()), 1.0f);
  device->SetDownsampling(false);
  Draw(*picture, 256);
  EXPECT_FLOAT_EQ(device->heldScale(picture.get()), 1.0f);
  // The software renderer's default: its copies work in whole texels.
  EXPECT_FALSE(softwareDefault);
}

}  // namespace
