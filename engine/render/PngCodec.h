#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

// PNG to and from 8-bit RGBA rows (top row first). Decoding refuses damaged files and pictures
// larger than the limit instead of allocating without bound.
class PngCodec {
 public:
  struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
  };
  static constexpr int kMaxSide = 8192;

  static std::optional<Image> Decode(std::span<const std::uint8_t> bytes,
                                     std::string* error = nullptr);
  // Level 1 deflate with the "up" filter: screenshots and paint jobs are written often and
  // are mostly flat colour, where this is several times faster than the defaults at a similar size.
  static std::vector<std::uint8_t> Encode(int width, int height, const std::uint8_t* rgba,
                                          int compressionLevel = 1);
  static bool WriteFile(const std::string& path, int width, int height, const std::uint8_t* rgba);
  static std::optional<Image> ReadFile(const std::string& path, std::string* error = nullptr);
};

}  // namespace engine
