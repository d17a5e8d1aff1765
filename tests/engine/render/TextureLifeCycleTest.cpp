#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextureCache.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace {

using engine::Color;
using engine::Texture2D;
using render_test::Near;

// Pictures of a small app package: once the drawing device holds a copy, the pixels leave
// memory and come back from the file whenever something needs them.
class TextureLifeCycleTest : public render_test::RenderTest {
 protected:
  void SetUp() override {
    package = std::filesystem::path(::testing::TempDir()) /
              ("zk_texture_life_" + std::to_string(::getpid()));
    std::filesystem::create_directories(package / "art");
    // 16 x 16: red left half, transparent right half.
    std::vector<std::uint8_t> px(16 * 16 * 4, 0);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 8; ++x) {
        px[(y * 16 + x) * 4 + 0] = 255;
        px[(y * 16 + x) * 4 + 3] = 255;
      }
    ASSERT_TRUE(
        engine::PngCodec::WriteFile((package / "art/half.png").string(), 16, 16, px.data()));
    // 256 x 256, mostly empty: a green block with a red corner at (100, 90), 40 x 30 texels.
    std::vector<std::uint8_t> big(256 * 256 * 4, 0);
    for (int y = 90; y < 120; ++y)
      for (int x = 100; x < 140; ++x) {
        std::uint8_t* p = &big[(y * 256 + x) * 4];
        const bool corner = x < 110 && y < 100;
        p[0] = corner ? 255 : 0;
        p[1] = corner ? 0 : 200;
        p[3] = 255;
      }
    ASSERT_TRUE(
        engine::PngCodec::WriteFile((package / "art/sparse.png").string(), 256, 256, big.data()));
    assetsDir = package.string();
    RenderTest::SetUp();
    engine::Log::SetSink([this](engine::Log::Level level, const std::string& m) {
      (level == engine::Log::Level::Error ? errors : warnings).push_back(m);
    });
  }
  void TearDown() override {
    engine::TextureCache::Clear();
    RenderTest::TearDown();
    std::filesystem::remove_all(package);
  }
  // The picture as a sprite filling the left of a 64 px view.
  std::shared_ptr<Texture2D> Draw() {
    auto tex = engine::TextureCache::Get("art/half.png");
    EXPECT_NE(tex, nullptr);
    if (!tex) return tex;
    MakeCamera();
    Put(engine::Sprite::Create(tex, {0, 0, 16, 16}, {0.5f, 0.5f}, 16.0f), {0, 0, 0});
    return tex;
  }
  std::filesystem::path package;
  std::vector<std::string> warnings;
};

TEST_F(TextureLifeCycleTest, UploadedPictureLetsItsPixelsGoAndStillDraws) {
  auto tex = Draw();
  ASSERT_NE(tex, nullptr);
  EXPECT_TRUE(tex->pixelsResident());
  Frames(1);
  EXPECT_FALSE(tex->pixelsResident());
  // Drawn, and drawn again next frame, from the device's copy.
  for (int frame = 0; frame < 2; ++frame) {
    auto shot = ReadBack();
    EXPECT_TRUE(Near(shot->GetPixel(26, 32), {1, 0, 0, 1})) << "frame " << frame;
    EXPECT_TRUE(Near(shot->GetPixel(38, 32), {0, 0, 0, 1})) << "frame " << frame;
    Frames(1);
  }
  // Which texels show anything survives without the pixels (the drawn strips use it).
  EXPECT_TRUE(tex->RowHasContent(3, 0, 16));
  EXPECT_TRUE(tex->RowHasContent(3, 7, 8));
  EXPECT_FALSE(tex->RowHasContent(3, 8, 16));
  EXPECT_FALSE(tex->RowHasContent(99, 0, 16));
  // So does which are opaque (drawn unblended).
  EXPECT_TRUE(tex->RowIsOpaque(3, 0, 8));
  EXPECT_FALSE(tex->RowIsOpaque(3, 0, 9));
  EXPECT_FALSE(tex->RowIsOpaque(3, 8, 16));
  EXPECT_FALSE(tex->RowIsOpaque(99, 0, 8));
  EXPECT_FALSE(tex->pixelsResident());
  // Reading a pixel brings them back from the file, exactly; the next draw lets them go again.
  EXPECT_TRUE(tex->GetPixel(2, 2) == Color(1, 0, 0, 1));
  EXPECT_TRUE(tex->GetPixel(12, 2) == Color(0, 0, 0, 0));
  EXPECT_TRUE(tex->pixelsResident());
  Frames(1);
  EXPECT_FALSE(tex->pixelsResident());
  EXPECT_TRUE(errors.empty());
  EXPECT_TRUE(warnings.empty());
}

TEST_F(TextureLifeCycleTest, LostGpuCopiesAreMadeAgainFromTheFiles) {
  auto tex = Draw();
  ASSERT_NE(tex, nullptr);
  Frames(1);
  ASSERT_FALSE(tex->pixelsResident());
  engine::RenderDevice* device = engine::RenderDevice::current();
  ASSERT_NE(device, nullptr);
  device->RecreateTextures();  // as after a lost graphics context
  EXPECT_EQ(device->textureCount(), 0u);
  Frames(1);
  auto shot = ReadBack();
  EXPECT_TRUE(Near(shot->GetPixel(26, 32), {1, 0, 0, 1}));
  EXPECT_TRUE(Near(shot->GetPixel(38, 32), {0, 0, 0, 1}));
  EXPECT_GT(device->textureCount(), 0u);
  EXPECT_FALSE(tex->pixelsResident());
  EXPECT_TRUE(errors.empty());
}

// Pictures whose pixels cannot be read again, or are read often, keep them; edits survive a
// lost context.
TEST_F(TextureLifeCycleTest, EditedReadableAndMadePicturesKeepTheirPixels) {
  auto edited = Draw();
  ASSERT_NE(edited, nullptr);
  Frames(1);
  // A blue block on the right half: the file is read back, then the texture follows the edit.
  for (int y = 6; y < 10; ++y)
    for (int x = 10; x < 14; ++x) edited->SetPixel(x, y, Color(0, 0, 1, 1));
  edited->Apply();
  auto readable = Texture2D::LoadAsset("art/half.png");
  ASSERT_NE(readable, nullptr);
  readable->SetReadable(true);
  auto made = Texture2D::Create(8, 8, Color(0, 1, 0, 1));
  Put(engine::Sprite::Create(readable, {0, 0, 16, 16}, {0.5f, 0.5f}, 16.0f), {-1.5f, 1.5f, 0});
  Put(engine::Sprite::Create(made, {0, 0, 8, 8}, {0.5f, 0.5f}, 16.0f), {1.5f, 1.5f, 0});
  Frames(1);
  for (const Texture2D* t : {edited.get(), readable.get(), made.get()})
    EXPECT_TRUE(t->pixelsResident()) << t->name();
  engine::RenderDevice::current()->RecreateTextures();
  Frames(1);
  auto shot = ReadBack();
  EXPECT_TRUE(Near(shot->GetPixel(36, 32), {0, 0, 1, 1}));  // the edit, not the file
  EXPECT_TRUE(Near(shot->GetPixel(56, 8), {0, 1, 0, 1}));   // the made picture
  EXPECT_TRUE(edited->GetPixel(12, 8) == Color(0, 0, 1, 1));
}

TEST_F(TextureLifeCycleTest, PixelsWhoseFileWentComeBackEmptyAndQuietly) {
  auto tex = Draw();
  ASSERT_NE(tex, nullptr);
  Frames(1);
  ASSERT_FALSE(tex->pixelsResident());
  std::filesystem::remove(package / "art/half.png");
  // Still the size it was, transparent, and drawn as before from the device's copy.
  EXPECT_TRUE(tex->GetPixel(2, 2) == Color(0, 0, 0, 0));
  EXPECT_EQ(tex->width(), 16);
  EXPECT_FALSE(tex->EncodeToPNG().empty());
  Frames(1);
  EXPECT_TRUE(Near(ReadBack()->GetPixel(26, 32), {1, 0, 0, 1}));
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(warnings.size(), 1u);
}

// A big picture with empty margins is held on the GPU without them, and draws as before:
// straight, flipped and turned; a blit, which may read any texel, gets the whole picture.
TEST_F(TextureLifeCycleTest, PicturesHeldWithoutTheirEmptyMarginsDrawTheSame) {
  auto tex = engine::TextureCache::Get("art/sparse.png");
  ASSERT_NE(tex, nullptr);
  MakeCamera(128, 64, 2.0f);
  // One texel per pixel: the block of the straight copy lands at x 4..44, of the flipped one
  // at 84..124, rows 10..40.
  auto sprite = engine::Sprite::Create(tex, {0, 0, 256, 256}, {0.5f, 0.5f}, 16.0f);
  auto* straight = Put(sprite, {-2, -1, 0});
  auto* flipped = Put(sprite, {2, -1, 0});
  flipped->flipX = true;
  engine::RenderDevice* device = engine::RenderDevice::current();
  ASSERT_NE(device, nullptr);
  // Then one copy turned, over the middle. The software renderer picks texels from the cut
  // quad's own corners, so pixels along the block's edges may take the neighbouring texel (a
  // real GPU draws the same picture); a misplaced cut would move or lose whole rows of it.
  for (const bool turned : {false, true}) {
    if (turned) {
      straight->gameObject()->SetActive(false);
      flipped->transform()->SetPosition({1.2f, -0.2f, 0});
      flipped->transform()->SetEulerAngles({0, 0, 30});
    }
    std::shared_ptr<Texture2D> shots[2];
    std::size_t bytes[2] = {};
    for (int crop = 0; crop < 2; ++crop) {
      device->SetCropping(crop == 1);
      device->RecreateTextures();
      Frames(1);
      shots[crop] = ReadBack();
      bytes[crop] = device->textureBytes();
    }
    EXPECT_LT(bytes[1] + 200 * 1024, bytes[0]);  // 42 x 32 texels instead of 256 x 256
    int differing = 0, drawn = 0;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 128; ++x) {
        const Color a = shots[0]->GetPixel(x, y), b = shots[1]->GetPixel(x, y);
        if (!Near(a, b, 2.5f / 255.0f)) ++differing;
        if (a.g > 0.3f || a.r > 0.5f) ++drawn;
      }
    EXPECT_LE(differing, drawn / 25) << (turned ? "turned" : "straight and flipped");
    EXPECT_GT(drawn, turned ? 900 : 2000);
  }
  // Unblended, a quad inside the content keeps the cut copy; one reaching into the margins
  // would write its empty texels, so the picture is then held whole.
  const std::size_t cut = device->textureBytes();
  const glm::vec2 corners[4] = {{0, 10}, {10, 10}, {10, 0}, {0, 0}};
  auto quad = [&](float u0, float v0, float u1, float v1) {
    const glm::vec2 uv[4] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
    device->DrawQuad(tex.get(), corners, uv, Color::white(), engine::BlendMode::None);
    device->Flush();
  };
  quad(105 / 256.0f, 95 / 256.0f, 135 / 256.0f, 115 / 256.0f);
  EXPECT_EQ(device->textureBytes(), cut);
  quad(0, 0, 1, 1);
  EXPECT_EQ(device->textureBytes(), cut - 42 * 32 * 4 + 256 * 256 * 4);
  // Blitted, every texel counts: the device holds the whole picture from then on.
  auto copy = engine::RenderTexture::Create(256, 256);
  device->SetTarget(copy.get());
  device->Clear({0, 0, 1, 1});
  device->Blit(tex.get(), {0, 0, 256, 256}, {0, 0, 256, 256}, engine::BlendMode::None);
  device->SetTarget(nullptr);
  auto back = Texture2D::Create(256, 256);
  ASSERT_TRUE(back->ReadPixels(*copy, {0, 0, 256, 256}, 0, 0));
  EXPECT_TRUE(back->GetPixel(5, 5) == Color(0, 0, 0, 0));  // the margin, not the clear colour
  EXPECT_TRUE(back->GetPixel(105, 95) == Color(1, 0, 0, 1));
  EXPECT_TRUE(Near(back->GetPixel(130, 110), Color::FromBytes(0, 200, 0, 255)));
  EXPECT_TRUE(errors.empty());
}

// A while after a scene replaces the others, what only they drew leaves the GPU; render targets
// keep their content; a picture shown again is made again from its file.
TEST_F(TextureLifeCycleTest, PicturesOnlyThePreviousSceneDrewLeaveTheGpu) {
  auto tex = engine::TextureCache::Get("art/half.png");
  ASSERT_NE(tex, nullptr);
  MakeCamera();
  auto* shown = Put(engine::Sprite::Create(tex, {0, 0, 16, 16}, {0.5f, 0.5f}, 16.0f), {0, 0, 0});
  auto kept = engine::Texture2D::Create(4, 4, Color(0, 1, 0, 1));  // made in code, drawn on
  kept->SetPixel(0, 0, Color(1, 0, 0, 1));  // not all one colour, which draws with no texture
  auto* other = Put(engine::Sprite::Create(kept, {0, 0, 4, 4}, {0.5f, 0.5f}, 16.0f), {1, 1, 0});
  auto canvas = engine::RenderTexture::Create(8, 8);
  engine::RenderDevice* device = engine::RenderDevice::current();
  ASSERT_NE(device, nullptr);
  device->SetTarget(canvas.get());
  device->Clear({0, 0, 1, 1});
  device->SetTarget(nullptr);
  Frames(1);
  ASSERT_TRUE(device->holds(tex.get()));
  shown->gameObject()->SetActive(false);
  engine::SceneManager::sceneLoaded.Invoke(nullptr, engine::LoadSceneMode::Additive);
  Frames(engine::RenderSystem::kSceneSettleFrames + 1);
  EXPECT_TRUE(device->holds(tex.get()));  // an added scene leaves the others in place
  engine::SceneManager::sceneLoaded.Invoke(nullptr, engine::LoadSceneMode::Single);
  Frames(engine::RenderSystem::kSceneSettleFrames - 1);
  EXPECT_TRUE(device->holds(tex.get()));  // not yet
  Frames(1);
  EXPECT_FALSE(device->holds(tex.get()));
  // Its content bits went with the copy; asked for, the file answers.
  EXPECT_FALSE(tex->masksResident());
  EXPECT_FALSE(tex->pixelsResident());
  EXPECT_TRUE(tex->RowHasContent(3, 0, 8));
  EXPECT_FALSE(tex->RowHasContent(3, 8, 16));
  EXPECT_TRUE(tex->RowIsOpaque(3, 2, 8));
  EXPECT_FALSE(tex->RowIsOpaque(3, 2, 9));
  EXPECT_TRUE(device->holds(kept.get()));  // drawn every frame
  EXPECT_TRUE(device->holds(canvas.get()));
  auto back = Texture2D::Create(8, 8);
  ASSERT_TRUE(back->ReadPixels(*canvas, {0, 0, 8, 8}, 0, 0));
  EXPECT_TRUE(back->GetPixel(3, 3) == Color(0, 0, 1, 1));
  // Shown again: drawn from the file.
  other->gameObject()->SetActive(false);
  shown->gameObject()->SetActive(true);
  Frames(1);
  auto shot = ReadBack();
  EXPECT_TRUE(Near(shot->GetPixel(26, 32), {1, 0, 0, 1}));
  EXPECT_TRUE(Near(shot->GetPixel(38, 32), {0, 0, 0, 1}));
  EXPECT_TRUE(errors.empty());
}

}  // namespace
