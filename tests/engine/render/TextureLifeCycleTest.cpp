#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/RenderDevice.h"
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

}  // namespace
