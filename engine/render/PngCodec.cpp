/*
 * Converts between PNG data and 8-bit RGBA pixels with libspng, in memory or through files.
 * ReadFile and WriteFile only move bytes and leave the format to Decode and Encode. Failures come
 * back as an empty optional, with a reason if the caller passed a string, or as an empty vector or
 * false when writing.
 */
#include "engine/render/PngCodec.h"

#include <spng.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>

namespace engine {

namespace {
struct CtxDeleter {
  void operator()(spng_ctx* c) const { spng_ctx_free(c); }
};
using Ctx = std::unique_ptr<spng_ctx, CtxDeleter>;
}  // namespace

std::optional<PngCodec::Image> PngCodec::Decode(std::span<const std::uint8_t> bytes,
                                                std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<Image> {
    if (error) *error = why;
    return std::nullopt;
  };
  if (bytes.size() < 8) return fail("not a PNG file");
  Ctx ctx(spng_ctx_new(0));
  if (!ctx) return fail("out of memory");
  spng_set_crc_action(ctx.get(), SPNG_CRC_ERROR, SPNG_CRC_ERROR);
  // The limits go in before the header is read, so an oversized picture is refused before any
  // pixel memory is reserved. At 8192 by 8192 the RGBA buffer takes 8192 * 8192 * 4 = 268435456
  // bytes.
  spng_set_image_limits(ctx.get(), kMaxSide, kMaxSide);
  spng_set_chunk_limits(ctx.get(), 1 << 24, 1 << 26);
  if (int r = spng_set_png_buffer(ctx.get(), bytes.data(), bytes.size()); r != 0)
    return fail(spng_strerror(r));
  spng_ihdr ihdr{};
  if (int r = spng_get_ihdr(ctx.get(), &ihdr); r != 0) return fail(spng_strerror(r));
  if (ihdr.width == 0 || ihdr.height == 0 || ihdr.width > kMaxSide || ihdr.height > kMaxSide)
    return fail("picture too large");
  std::size_t size = 0;
  if (int r = spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &size); r != 0)
    return fail(spng_strerror(r));
  Image img;
  img.width = static_cast<int>(ihdr.width);
  img.height = static_cast<int>(ihdr.height);
  img.rgba.resize(size);
  // SPNG_DECODE_TRNS turns a PNG's tRNS transparency into alpha values; without it such pictures
  // would come out opaque.
  if (int r = spng_decode_image(ctx.get(), img.rgba.data(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS);
      r != 0)
    return fail(spng_strerror(r));
  return img;
}

std::vector<std::uint8_t> PngCodec::Encode(int width, int height, const std::uint8_t* rgba,
                                           int compressionLevel) {
  if (width <= 0 || height <= 0 || !rgba) return {};
  Ctx ctx(spng_ctx_new(SPNG_CTX_ENCODER));
  if (!ctx) return {};
  spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
  spng_set_option(ctx.get(), SPNG_IMG_COMPRESSION_LEVEL, compressionLevel);
  spng_set_option(ctx.get(), SPNG_FILTER_CHOICE, SPNG_FILTER_CHOICE_UP);
  spng_ihdr ihdr{};
  ihdr.width = static_cast<std::uint32_t>(width);
  ihdr.height = static_cast<std::uint32_t>(height);
  ihdr.bit_depth = 8;
  ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
  spng_set_ihdr(ctx.get(), &ihdr);
  // The caller must supply this many bytes, with no padding between rows: a 2 by 3 picture needs
  // 24. Widening before the multiplication keeps large sizes from overflowing int.
  const std::size_t len = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  if (spng_encode_image(ctx.get(), rgba, len, SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE) != 0) return {};
  std::size_t outSize = 0;
  int err = 0;
  // Ownership of the buffer passes to the caller here, so it is copied into the vector and then
  // released with free.
  void* out = spng_get_png_buffer(ctx.get(), &outSize, &err);
  if (!out || err != 0) return {};
  std::vector<std::uint8_t> result(static_cast<std::uint8_t*>(out),
                                   static_cast<std::uint8_t*>(out) + outSize);
  std::free(out);
  return result;
}

bool PngCodec::WriteFile(const std::string& path, int width, int height, const std::uint8_t* rgba) {
  auto bytes = Encode(width, height, rgba);
  // Encoding comes before opening the file, so a failed encode leaves an existing file at that
  // path untouched.
  if (bytes.empty()) return false;
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(f);
}

std::optional<PngCodec::Image> PngCodec::ReadFile(const std::string& path, std::string* error) {
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    if (error) *error = "cannot open file";
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(f)),
                                  std::istreambuf_iterator<char>());
  // An empty file reaches Decode as zero bytes and is reported as "not a PNG file".
  return Decode(bytes, error);
}

}  // namespace engine
