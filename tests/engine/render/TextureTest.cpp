/*
 * Checks texture pixels in memory, with no scene, camera or frames: encoding to PNG and back,
 * refusing broken input, and resizing. Each test builds its own textures, so the order they run in
 * does not matter.
 */
#include <gtest/gtest.h>

#include "engine/render/PngCodec.h"
#include "engine/render/Texture2D.h"

namespace {

using engine::Color;
using engine::Texture2D;

TEST(TextureTest, PngRoundTripKeepsEveryPixel) {
  Texture2D t(7, 5);
  // Each channel stays within a byte: red reaches 180, green 200 and alpha 10 + 6 * 4 = 34. With
  // alpha this low, a codec that multiplied colour by it would lose detail and fail.
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) t.SetPixel(x, y, Color::FromBytes(x * 30, y * 50, 200, 10 + x * y));
  const auto png = t.EncodeToPNG();
  ASSERT_FALSE(png.empty());
  Texture2D back(1, 1);
  ASSERT_TRUE(back.LoadImage(png));  // resizes to the picture
  ASSERT_EQ(back.width(), 7);
  ASSERT_EQ(back.height(), 5);
  EXPECT_TRUE(std::equal(t.data(), t.data() + 7 * 5 * 4, back.data()));
}

TEST(TextureTest, BadPicturesAreRefusedAndChangeNothing) {
  Texture2D good(3, 2, Color(1, 0, 0, 1));
  auto png = good.EncodeToPNG();
  std::vector<std::vector<std::uint8_t>> bad;
  bad.push_back({});                                             // empty
  bad.push_back({'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'});  // not a PNG
  bad.emplace_back(png.begin(), png.begin() + png.size() / 2);   // truncated
  auto flipped = png;
  flipped[png.size() / 2] ^= 0x5a;  // damaged data (CRC fails)
  bad.push_back(flipped);
  // A header claiming 100000 x 100000 pixels.
  auto huge = png;
  // A PNG stores its width at byte 16 and its height at byte 20, high byte first; 0x000186a0 is
  // 100000.
  for (int i : {16, 20}) {
    huge[i] = 0x00, huge[i + 1] = 0x01, huge[i + 2] = 0x86, huge[i + 3] = 0xa0;
  }
  bad.push_back(huge);
  for (std::size_t i = 0; i < bad.size(); ++i) {
    // A fresh texture for each case keeps one failure from affecting the next.
    Texture2D t(2, 2, Color(0, 1, 0, 1));
    EXPECT_FALSE(t.LoadImage(bad[i])) << "case " << i;
    EXPECT_EQ(t.width(), 2);
    EXPECT_TRUE(t.GetPixel(1, 1) == Color(0, 1, 0, 1)) << "case " << i;
  }
}

TEST(TextureTest, ResizeScalesContentAndPixelAccessStaysInBounds) {
  Texture2D t(2, 1);
  t.SetPixel(0, 0, Color::black());
  t.SetPixel(1, 0, Color::white());
  t.SetPixel(5, 5, Color::white());  // outside: ignored
  t.Resize(4, 2);
  EXPECT_EQ(t.width(), 4);
  EXPECT_EQ(t.height(), 2);
  EXPECT_TRUE(t.GetPixel(0, 0) == Color::black());
  EXPECT_TRUE(t.GetPixel(3, 1) == Color::white());
  EXPECT_GT(t.GetPixel(1, 0).r, 0.1f);  // blended in between
  EXPECT_LT(t.GetPixel(1, 0).r, 0.9f);
  // On the 4 x 2 result, x -3 is read as 0 and y 9 as 1.
  EXPECT_TRUE(t.GetPixel(-3, 9) == t.GetPixel(0, 1));  // clamped reads
}

}  // namespace
