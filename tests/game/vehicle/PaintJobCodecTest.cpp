/*
 * Checks how a paint job becomes save text and back: pixels are packed as PNG, then as Base64, and
 * unpacked into a texture. The first tests pin the Base64 step alone, so a failure further on
 * points at the PNG step or the conversion. Painted supplies pixels that are easy to tell apart,
 * and HeaderClaiming supplies small PNGs with a false size. Refused text comes back as a null
 * texture, which the vehicle treats as having no paint job.
 */
#include "game/vehicle/PaintJobCodec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/PngCodec.h"
#include "engine/render/Texture2D.h"
#include "game/vehicle/Base64.h"
#include "game/vehicle/VehicleData.h"

namespace zk {
namespace {

std::vector<std::uint8_t> Bytes(std::string_view s) {
  return {s.begin(), s.end()};
}

TEST(Base64Test, EncodesAndDecodesTheStandardVectors) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
  };
  for (auto [plain, coded] : cases) {
    EXPECT_EQ(Base64::Encode(Bytes(plain)), coded);
    EXPECT_EQ(Base64::Decode(coded), Bytes(plain)) << coded;
  }
  // The bits 11111011 11111111 10111111 regroup in sixes as 62, 63, 62, 63, the two alphabet
  // entries that the ASCII vectors above never reach.
  const std::vector<std::uint8_t> high = {0xFB, 0xFF, 0xBF};
  EXPECT_EQ(Base64::Encode(high), "+/+/");
}

TEST(Base64Test, RefusesTextThatIsNotBase64) {
  // Padding is compulsory and may only end the text. Unused bits must be zero too: in "Zh==" the h
  // is 33 (100001), leaving 0001 over, while the valid "Zg==" leaves 0000.
  for (const char* bad : {"Zg", "Zg=", "Z===", "Zm9v!", "Zg==Zg==", "Zh==", "Zm9=", "Zm-_", "=Zg="})
    EXPECT_FALSE(Base64::Decode(bad).has_value()) << bad;
  EXPECT_EQ(Base64::Decode("Zm9v\r\nYmFy"), Bytes("foobar"));
}

std::shared_ptr<engine::Texture2D> Painted(int width, int height) {
  auto t = engine::Texture2D::Create(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Rows are stepped by pitch, which need not equal width * 4. The casts wrap, so x = 7 gives
      // red 259 - 256 = 3, and alpha varies so that a change to see-through pixels would show.
      std::uint8_t* p = t->data() + y * t->pitch() + x * 4;
      p[0] = static_cast<std::uint8_t>(x * 37);
      p[1] = static_cast<std::uint8_t>(y * 53);
      p[2] = static_cast<std::uint8_t>(x ^ y);
      p[3] = static_cast<std::uint8_t>(255 - x);
    }
  return t;
}

TEST(PaintJobCodecTest, APaintJobSurvivesTheSavedTextPixelForPixel) {
  auto original = Painted(33, 17);
  const std::string text = VehicleData::ConvertTexToB64(*original);
  EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
  auto back = VehicleData::ConvertB64ToTex(text);
  ASSERT_NE(back, nullptr);
  ASSERT_EQ(back->width(), 33);
  ASSERT_EQ(back->height(), 17);
  EXPECT_EQ(std::vector<std::uint8_t>(back->data(), back->data() + 33 * 17 * 4),
            std::vector<std::uint8_t>(original->data(), original->data() + 33 * 17 * 4));
}

// A PNG header chunk claiming this size (the rest of the file does not matter: it must be refused
// before decoding).
std::string HeaderClaiming(std::uint32_t width, std::uint32_t height) {
  std::vector<std::uint8_t> png =
      engine::PngCodec::Encode(1, 1, std::vector<std::uint8_t>(4).data());
  // Overwrites the width at byte 16 and the height at byte 20, most significant byte first: 4097
  // becomes 00 00 10 01. The chunk's checksum is left as it was.
  for (int i = 0; i < 4; ++i) {
    png[16 + i] = static_cast<std::uint8_t>(width >> (24 - 8 * i));
    png[20 + i] = static_cast<std::uint8_t>(height >> (24 - 8 * i));
  }
  return Base64::Encode(png);
}

TEST(PaintJobCodecTest, DamagedOrOversizedPaintJobsGiveTheFactoryFinish) {
  const std::string good = VehicleData::ConvertTexToB64(*Painted(4, 4));
  // The cut text is rounded down to a multiple of four characters, 150 giving 75 and then 72, so
  // it is still valid Base64 and the PNG step has to refuse it.
  const std::pair<const char*, std::string> cases[] = {
      {"empty", ""},
      {"white space", " \t\r\n"},
      {"not Base64", "this is not base64!"},
      {"Base64 but not a PNG", Base64::Encode(Bytes("GIF89a and some more bytes to pass"))},
      {"PNG cut short", good.substr(0, good.size() / 2 / 4 * 4)},
      {"wider than 4096", HeaderClaiming(4097, 16)},
      {"taller than 4096", HeaderClaiming(16, 4097)},
      {"huge", HeaderClaiming(0x7FFFFFFF, 0x7FFFFFFF)},
      {"zero width", HeaderClaiming(0, 16)},
  };
  for (const auto& [what, text] : cases)
    EXPECT_EQ(VehicleData::ConvertB64ToTex(text), nullptr) << what;
  EXPECT_NE(VehicleData::ConvertB64ToTex(good), nullptr);
}

TEST(PaintJobCodecTest, TheSizeLimitIsInclusive) {
  // Only the header is read here, so the largest square is tested without allocating its pixels.
  EXPECT_TRUE(PaintJobCodec::ReadPngSize(*Base64::Decode(HeaderClaiming(4096, 4096))).has_value());
  auto big = engine::Texture2D::Create(4096, 1);
  EXPECT_NE(VehicleData::ConvertB64ToTex(VehicleData::ConvertTexToB64(*big)), nullptr);
}

}  // namespace
}  // namespace zk
