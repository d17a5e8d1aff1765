#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine {
class Texture2D;
}

namespace zk {

// A vehicle's paint job as it is saved: the texture as PNG, the PNG bytes as standard Base64.
class PaintJobCodec {
 public:
  // No paint job is larger than this on either side; bigger pictures are refused before any
  // pixel memory is taken.
  static constexpr int kMaxSide = 4096;

  struct Size {
    int width = 0;
    int height = 0;
  };

  static std::string Encode(const engine::Texture2D& texture);
  // Nothing (the factory finish) for blank text, text that is not Base64, bytes that are not a
  // PNG, or a PNG of more than kMaxSide pixels on a side.
  static std::shared_ptr<engine::Texture2D> Decode(std::string_view text);

  // The picture size from a PNG's header chunk; nothing when the bytes do not start like a PNG
  // or the size is 0 or larger than kMaxSide.
  static std::optional<Size> ReadPngSize(std::span<const std::uint8_t> png);
};

}  // namespace zk
