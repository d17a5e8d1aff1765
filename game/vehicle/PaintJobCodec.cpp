/*
 * Turns a paint texture into text and back. Decoding checks the cheap things first: blank text,
 * then Base64, then the PNG header and size, and only then are the pixels loaded. A failure at any
 * of these steps gives nullptr.
 */
#include "game/vehicle/PaintJobCodec.h"

#include <array>
#include <cstring>

#include "engine/render/Texture2D.h"
#include "game/core/VehicleDNA.h"
#include "game/vehicle/Base64.h"

namespace zk {

namespace {

constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Each byte is widened before the shift, because a plain byte would become a signed int and could
// overflow at 24 bits. The bytes 0, 0, 1, 0 give 256.
std::uint32_t ReadBigEndian(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         std::uint32_t{p[3]};
}

}  // namespace

std::string PaintJobCodec::Encode(const engine::Texture2D& texture) {
  const std::vector<std::uint8_t> png = texture.EncodeToPNG();
  return Base64::Encode(png);
}

// The 33-byte minimum is 8 for the signature, 8 for chunk length and type, 13 for the header and 4
// for its checksum. The last read, the height, ends at byte 24, so no read runs past the data.
std::optional<PaintJobCodec::Size> PaintJobCodec::ReadPngSize(std::span<const std::uint8_t> png) {
  // Signature, then the header chunk, which must come first: length 13, "IHDR", width, height.
  if (png.size() < 8 + 8 + 13 + 4) return std::nullopt;
  if (std::memcmp(png.data(), kSignature.data(), kSignature.size()) != 0) return std::nullopt;
  const std::uint8_t* chunk = png.data() + 8;
  if (ReadBigEndian(chunk) != 13 || std::memcmp(chunk + 4, "IHDR", 4) != 0) return std::nullopt;
  const std::uint32_t width = ReadBigEndian(chunk + 8);
  const std::uint32_t height = ReadBigEndian(chunk + 12);
  // The limit is tested while the values are unsigned; after the cast a huge width could turn
  // negative and pass.
  if (width == 0 || height == 0 || width > static_cast<std::uint32_t>(kMaxSide) ||
      height > static_cast<std::uint32_t>(kMaxSide))
    return std::nullopt;
  return Size{static_cast<int>(width), static_cast<int>(height)};
}

std::shared_ptr<engine::Texture2D> PaintJobCodec::Decode(std::string_view text) {
  if (IsNullOrWhiteSpace(text)) return nullptr;
  std::optional<std::vector<std::uint8_t>> png = Base64::Decode(text);
  if (!png || !ReadPngSize(*png)) return nullptr;
  // A 1 × 1 texture that loading the PNG resizes to the picture's size.
  auto texture = std::make_shared<engine::Texture2D>(1, 1);
  if (!texture->LoadImage(*png)) return nullptr;
  texture->Apply();
  return texture;
}

}  // namespace zk
