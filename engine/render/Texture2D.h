#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/RectInt.h"
#include "engine/render/Texture.h"

namespace engine {

class RenderTexture;

// An RGBA8 picture in memory, row 0 at the top. Pixel edits become visible on screen after
// Apply(), which is cheap: the upload happens when the texture is next drawn.
class Texture2D : public Texture {
 public:
  Texture2D(int width, int height, Color fill = Color::clear());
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
  std::uint8_t* data() { return pixels_.data(); }
  const std::uint8_t* data() const { return pixels_.data(); }
  std::size_t pitch() const { return static_cast<std::size_t>(width_) * 4; }

 private:
  int width_;
  int height_;
  std::vector<std::uint8_t> pixels_;
};

}  // namespace engine
