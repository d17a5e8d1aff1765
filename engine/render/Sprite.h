#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/RectInt.h"
#include "engine/serial/DataAsset.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {

class Texture2D;

// A rectangle of a texture with a pivot, drawn at `pixelsPerUnit` texture pixels per world unit.
// Authored as assets/data/Sprite/<Name>.json: {"texture": "art/x.png", "rect": [x, y, w, h]
// (pixels, top-left origin; absent: the whole picture), "pivot": [0.5, 0.5] (fraction of the
// rectangle from its bottom-left corner), "pixelsPerUnit": 100, "physicsShape": [[[x, y], ...]]
// (outlines in world units around the pivot; absent: the rectangle), "border": [left, bottom,
// right, top] (pixels kept unstretched by sliced UI images), "pointFilter": true (sharp pixels
// when magnified; the texture is shared, so it applies to every sprite of it)}.
class Sprite : public DataAsset {
 public:
  ENGINE_TYPE_NAME(Sprite)
  void Visit(FieldVisitor& v) override;

  // A sprite over a texture made at run time.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, RectInt rect,
                                        glm::vec2 pivot = {0.5f, 0.5f},
                                        float pixelsPerUnit = 100.0f);

  // The texture, read from the package on first use (nullptr when it is missing).
  const std::shared_ptr<Texture2D>& texture() const;
  RectInt rect() const;
  glm::vec2 pivot() const { return pivot_; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  // Rectangle size in world units.
  glm::vec2 size() const;
  // Local bounds around the pivot: centre and extents (z 0).
  glm::vec3 boundsCenter() const;
  glm::vec3 boundsExtents() const;
  // The texture rectangle as _AtlasPosSize takes it: (x, y, width, height) in pixels.
  glm::vec4 textureRectVector() const;
  // Unstretched edges for sliced images: left, bottom, right, top in pixels.
  glm::vec4 border() const { return border_; }
  void SetBorder(glm::vec4 b) { border_ = b; }
  // The parts of the rectangle that show anything, for drawing without filling empty space:
  // side-by-side strips (fractions of the rectangle from its top-left corner), each cut to the
  // rows that hold a visible texel, plus one texel for filtering. Rows [oy0, oy1) of a strip
  // are wholly opaque, filtering included: they can be drawn without blending, which costs far
  // less to fill and lets later opaque layers hide them (none when oy0 >= oy1). One whole strip
  // when cutting would save little. Worked out again when the picture changes.
  //
  // Rows [fy0, fy1) (inside the opaque ones) are all one colour, `flat` (RGBA bytes), filtering
  // included: they draw as that colour with no texture to sample, which fills several times
  // faster in software. Colours are looked at only while the pixels are in memory (when the
  // strips are first worked out, before the device takes the picture).
  struct Strip {
    float x0 = 0, x1 = 1, y0 = 0, y1 = 1;
    float oy0 = 0, oy1 = 0;
    float fy0 = 0, fy1 = 0;
    std::uint8_t flat[4] = {0, 0, 0, 0};
  };
  const std::vector<Strip>& contentStrips() const;
  // The strips leave out enough empty space to be worth drawing even where nothing is opaque.
  bool contentTrimmed() const;
  // Rows [oy0, oy1) opaque across strips [first, last] at once, drawn as one wide piece: narrow
  // strips alone never cover a whole tile of the driver's, so they would not hide what is
  // behind them. Null when no two neighbouring strips share opaque rows.
  const Strip* opaqueBand(std::size_t& first, std::size_t& last) const;
  // Rows [fy0, fy1) of one colour across strips [first, last] at once; null when none. Any
  // strip with flat rows: hasFlatRows().
  const Strip* flatBand(std::size_t& first, std::size_t& last) const;
  bool hasFlatRows() const;
  // Every texel of the rectangle (and its filtering border) is one opaque colour (`plain`, RGBA
  // bytes): the sprite draws as that colour times its own, with no texture to sample. Looked at
  // only while the pixels are in memory. plainWhite(): that colour is white.
  const std::uint8_t* plainColour() const;
  bool plainWhite() const;
  int GetPhysicsShapeCount() const;
  std::vector<glm::vec2> GetPhysicsShape(int index) const;

  std::string texturePath;

 private:
  mutable std::shared_ptr<Texture2D> texture_;
  mutable bool loadTried_ = false;
  std::vector<int> rect_;  // as read; empty: the whole texture
  glm::vec2 pivot_{0.5f, 0.5f};
  float pixelsPerUnit_ = 100.0f;
  glm::vec4 border_{0.0f};
  bool pointFilter_ = false;
  std::vector<std::vector<glm::vec2>> physicsShape_;
  mutable std::vector<Strip> strips_;
  mutable const Texture2D* stripsTexture_ = nullptr;
  mutable std::uint64_t stripsVersion_ = 0;
  mutable RectInt stripsRect_;
  mutable bool plain_ = false;
  mutable std::uint8_t plainColour_[4] = {0, 0, 0, 0};
  mutable bool trimmed_ = false;
  mutable bool hasBand_ = false;
  mutable Strip band_;
  mutable std::size_t bandFirst_ = 0, bandLast_ = 0;
  mutable bool hasFlat_ = false;
  mutable bool hasFlatBand_ = false;
  mutable Strip flatBand_;
  mutable std::size_t flatFirst_ = 0, flatLast_ = 0;
};

}  // namespace engine
