#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/RectInt.h"
#include "engine/render/Texture.h"

namespace engine {

class RenderTexture;

// An RGBA8 picture in memory, row 0 at the top. Pixel edits become visible on screen after
// Apply(), which is cheap: the upload happens when the texture is next drawn.
//
// A picture read from the app package that nobody edits is needed in memory only until the
// drawing device holds its own copy: the device then releases the pixels (ReleasePixels), and
// anything that reads them later (GetPixel, data(), a new device) gets them read again from the
// file, quietly. SetReadable(true) keeps them for textures whose pixels are read often.
class Texture2D : public Texture {
 public:
  Texture2D(int width, int height, Color fill = Color::clear());
  ~Texture2D() override;
  static std::shared_ptr<Texture2D> Create(int width, int height, Color fill = Color::clear());
  // Reads a PNG file of the app package (see Application::ResolveAssetPath); nullptr when
  // missing or damaged (logged).
  static std::shared_ptr<Texture2D> LoadAsset(const std::string& packagePath);

  int width() const override { return width_; }
  int height() const override { return height_; }

  // Replaces size and pixels with the PNG's. Damaged or oversized data changes nothing and
  // returns false.
  bool LoadImage(std::span<const std::uint8_t> png);
  std::vector<std::uint8_t> EncodeToPNG() const;

  Color GetPixel(int x, int y) const;  // outside: clamped to the edge
  void SetPixel(int x, int y, const Color& c);
  void Fill(const Color& c);
  // New size, content scaled bilinearly.
  void Resize(int width, int height);
  // New size, content discarded (transparent black).
  void Reinitialize(int width, int height);
  // Copies `source` of the render target into this texture at (destX, destY); the parts
  // falling outside either are skipped. False when no drawing device is running.
  bool ReadPixels(const RenderTexture& target, RectInt source, int destX, int destY);

  void Apply() { Touch(); }
  // Writable pixels: the texture stops following its file from here on.
  std::uint8_t* data();
  const std::uint8_t* data() const;
  std::size_t pitch() const { return static_cast<std::size_t>(width_) * 4; }

  // Keeps the pixels in memory after upload (on), or lets them go once uploaded (off, the
  // default). Only pictures read unchanged from the package are ever released.
  void SetReadable(bool readable) { readable_ = readable; }
  bool isReadable() const { return readable_; }
  bool pixelsResident() const { return !pixels_.empty(); }
  // True while the pixels are the package file's, unchanged.
  bool fromFile() const { return !sourcePath_.empty(); }
  // Frees the pixels when they can be read again from the package file; which texels show
  // anything is kept (1 bit each) for RowHasContent. False when they must stay.
  bool ReleasePixels() const;
  // Drops the kept content bits too while the pixels are released (a picture nothing draws now,
  // whose sprites know their strips); they come back with the pixels from the file when asked.
  bool ReleaseMasks() const;
  bool masksResident() const { return !contentBits_.empty(); }
  // Whether any texel of row `y` in columns [x0, x1) has alpha above 0; works whether or not
  // the pixels are in memory.
  bool RowHasContent(int y, int x0, int x1) const;
  // Whether every texel of row `y` in columns [x0, x1) has alpha 255 (kept alike).
  bool RowIsOpaque(int y, int x0, int x1) const;

  // Texels are drawn as their colour times `scale` plus `offset`, channel by channel, alpha as
  // it is: a fixed tint or a haze toward a sky colour baked into the GPU copy when it is
  // uploaded (again on every upload: a released picture read back from its file gets it too),
  // so drawing costs nothing extra. The pixels here and in the file stay as they are. White
  // and clear (the default) draw the texels unchanged.
  void SetColourTransform(const Color& scale, const Color& offset);
  bool hasColourTransform() const { return colourScale_ != kNoScale || colourOffset_ != kNoOffset; }
  const Color& colourScale() const { return colourScale_; }
  const Color& colourOffset() const { return colourOffset_; }
  // Moves on with every change of the transform (the device uploads again).
  std::uint64_t colourTransformStamp() const { return colourStamp_; }

  // Every picture's pixels in memory now, in bytes, and one line per texture that holds any
  // (or was released) for memory reports: name, size, bytes resident.
  static std::size_t ResidentPixelBytes();
  struct MemoryEntry {
    std::string name;
    int width = 0;
    int height = 0;
    std::size_t bytes = 0;
  };
  static std::vector<MemoryEntry> MemoryReport();

 private:
  void EnsurePixels() const;
  void Detach();  // the pixels no longer match the file

  int width_;
  int height_;
  // Mutable: a released picture is read back from its file inside const readers.
  mutable std::vector<std::uint8_t> pixels_;
  mutable std::vector<std::uint64_t> contentBits_;  // while released: alpha > 0, row-major
  mutable std::vector<std::uint64_t> opaqueBits_;   // while released: alpha 255, row-major
  mutable std::string sourcePath_;                  // file while the pixels match it
  bool readable_ = false;
  static constexpr Color kNoScale{1, 1, 1, 1};
  static constexpr Color kNoOffset{0, 0, 0, 0};
  Color colourScale_ = kNoScale;
  Color colourOffset_ = kNoOffset;
  std::uint64_t colourStamp_ = 0;
};

}  // namespace engine
