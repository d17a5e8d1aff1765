/*
 * Turns a rectangle of a picture into what drawing and physics need: its size and bounds in world
 * units, its outlines, and which parts of it are empty, opaque or of one colour. The texture is
 * loaded on first use, and rect() fits the stored rectangle to it. contentStrips() does the
 * analysis and caches it in mutable fields; the band, flat, plain and trimmed queries call it
 * first, then read those fields. References and pointers they return show new contents once the
 * picture or rectangle changes, so they should not be kept.
 */
#include "engine/render/Sprite.h"

#include <algorithm>
#include <cstring>

#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {

ENGINE_REGISTER_ASSET(Sprite);

void Sprite::Visit(FieldVisitor& v) {
  Field(v, "texture", texturePath);
  Field(v, "rect", rect_);
  // An empty list is valid and means the whole picture; another wrong length is reported and falls
  // back to that.
  if (v.IsReading() && !rect_.empty() && rect_.size() != 4) {
    v.Fail("rect", "expected [x, y, width, height]");
    rect_.clear();
  }
  Field(v, "pivot", pivot_);
  Field(v, "pixelsPerUnit", pixelsPerUnit_);
  // Written as a negation so that NaN is refused too; size() divides by this value.
  if (v.IsReading() && !(pixelsPerUnit_ > 0.0f)) {
    v.Fail("pixelsPerUnit", "must be above 0");
    pixelsPerUnit_ = 100.0f;
  }
  Field(v, "physicsShape", physicsShape_);
  Field(v, "border", border_);
  Field(v, "pointFilter", pointFilter_);
  // The path may have changed, so the next texture() call has to load afresh.
  if (v.IsReading()) {
    texture_.reset();
    loadTried_ = false;
  }
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, RectInt rect,
                                       glm::vec2 pivot, float pixelsPerUnit) {
  auto s = std::make_shared<Sprite>();
  s->texture_ = std::move(texture);
  // Counts as already loaded, so texture() returns what was passed in, even null, and does not
  // consult the cache.
  s->loadTried_ = true;
  s->rect_ = {rect.x, rect.y, rect.width, rect.height};
  s->pivot_ = pivot;
  s->pixelsPerUnit_ = pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f;
  return s;
}

const std::shared_ptr<Texture2D>& Sprite::texture() const {
  if (!texture_ && !loadTried_) {
    // Set before the attempt, so a missing picture is asked for once and not on every call.
    loadTried_ = true;
    if (!texturePath.empty()) texture_ = TextureCache::Get(texturePath);
    if (texture_ && pointFilter_) texture_->filterMode = FilterMode::Point;
  }
  return texture_;
}

const std::vector<Sprite::Strip>& Sprite::contentStrips() const {
  const Texture2D* t = texture().get();
  const RectInt r = rect();
  // Whether the pixels are in memory is not part of the key: colours found earlier stay in use
  // after the pixels go, as long as the version is unchanged.
  if (t == stripsTexture_ && t && t->version() == stripsVersion_ && r == stripsRect_)
    return strips_;
  stripsTexture_ = t;
  stripsVersion_ = t ? t->version() : 0;
  stripsRect_ = r;
  // One default strip spans the whole rectangle with no opaque rows. It remains the answer when
  // there is no texture or cutting is not worthwhile.
  strips_.assign(1, Strip{});
  plain_ = false;
  trimmed_ = false;
  hasBand_ = false;
  hasFlat_ = false;
  hasFlatBand_ = false;
  if (!t) return strips_;
  // Filtering near an edge reads one texel beyond it (the texture's own edge is clamped).
  const int bx0 = std::max(0, r.x - 1), bx1 = std::min(t->width(), r.x + r.width + 1);
  // A 100 x 90 picture has 9000 texels, under 9216, so it stops here; so does one of 60 x 400,
  // being narrower than 64.
  if (r.width * r.height < 96 * 96 || r.width < 64) {
    // Small pictures cost little to fill: drawn whole, unblended when wholly opaque.
    const int by0 = std::max(0, r.y - 1), by1 = std::min(t->height(), r.y + r.height + 1);
    bool opaque = true;
    for (int y = by0; y < by1 && opaque; ++y) opaque = t->RowIsOpaque(y, bx0, bx1);
    // Colours are looked at only while the pixels are in memory (made pictures, like a veil,
    // or package pictures before the device takes them).
    bool plain = opaque && t->pixelsResident();
    // The first texel of the bordered area is the reference that the others must equal.
    if (plain) std::memcpy(plainColour_, t->data() + by0 * t->pitch() + bx0 * 4, 4);
    for (int y = by0; y < by1 && plain; ++y) {
      const std::uint8_t* row = t->data() + static_cast<std::size_t>(y) * t->pitch();
      for (int x = bx0; x < bx1 && plain; ++x)
        plain = std::memcmp(row + x * 4, plainColour_, 4) == 0;
    }
    // oy0 is already 0, so this marks every row of the single strip opaque.
    if (opaque) strips_[0].oy1 = 1.0f;
    plain_ = plain;
    return strips_;
  }
  // Big ones (backgrounds, clouds) are mostly sky above and solid ground below.
  const int n = std::clamp(r.width / 32, 2, 32);
  const bool colours = t->pixelsResident();
  const auto w = static_cast<float>(r.width), h = static_cast<float>(r.height);
  std::vector<Strip> strips;
  double kept = 0;
  bool anyOpaque = false;
  for (int i = 0; i < n; ++i) {
    const int c0 = r.x + i * r.width / n, c1 = r.x + (i + 1) * r.width / n;
    // Columns one texel either side: filtering at the strip's edge reads them.
    const int s0 = std::max(r.x, c0 - 1), s1 = std::min(r.x + r.width, c1 + 1);
    // Opacity is tested up to a texel outside the rectangle, since filtering can read there; the
    // content test above stays inside it.
    const int o0 = std::max(bx0, c0 - 1), o1 = std::min(bx1, c1 + 1);
    int top = -1, bottom = -1;
    int run = -1, bestStart = 0, bestEnd = 0;  // the longest run of opaque rows
    // Rows of one colour: each row's colour (or none), for the runs looked for below.
    std::vector<std::uint32_t> rowColour;
    // Zero can stand for "no single colour" because a stored colour has alpha 255 and so is not
    // zero.
    if (colours) rowColour.assign(static_cast<std::size_t>(r.height), 0);
    for (int y = r.y; y < r.y + r.height; ++y) {
      if (colours) {
        const std::uint8_t* row = t->data() + static_cast<std::size_t>(y) * t->pitch();
        std::uint32_t first;
        std::memcpy(&first, row + o0 * 4, 4);
        bool same = row[o0 * 4 + 3] == 255;
        for (int x = o0 + 1; x < o1 && same; ++x) same = std::memcmp(row + x * 4, &first, 4) == 0;
        if (same) rowColour[static_cast<std::size_t>(y - r.y)] = first;
      }
      // Works from the kept content bits once the device holds the pixels.
      if (t->RowIsOpaque(y, o0, o1)) {
        if (run < 0) run = y;
        // The strict comparison keeps the topmost of equally long runs.
        if (y + 1 - run > bestEnd - bestStart) bestStart = run, bestEnd = y + 1;
      } else {
        run = -1;
      }
      if (!t->RowHasContent(y, s0, s1)) continue;
      if (top < 0) top = y;
      bottom = y;
    }
    // An empty strip is left out of the list, so neighbours in the list need not touch in the
    // picture.
    if (top < 0) continue;
    top = std::max(r.y, top - 1);
    // bottom is the last row with content, so 2 makes it an exclusive end with one spare row:
    // content in rows 10 to 20 gives [9, 22).
    bottom = std::min(r.y + r.height, bottom + 2);
    Strip strip{static_cast<float>(c0 - r.x) / w, static_cast<float>(c1 - r.x) / w,
                static_cast<float>(top - r.y) / h, static_cast<float>(bottom - r.y) / h};
    // Rows next to a see-through one blend with it when filtered: one row in from each end.
    const int oTop = bestStart + 1, oBottom = bestEnd - 1;
    // An opaque run [10, 20) shrinks to [11, 19). Fewer than two remaining rows are not worth a
    // piece, so a run needs at least four.
    if (oBottom - oTop >= 2) {
      strip.oy0 = static_cast<float>(oTop - r.y) / h;
      strip.oy1 = static_cast<float>(oBottom - r.y) / h;
      anyOpaque = true;
      // The longest run of rows of one (opaque) colour inside the opaque ones; filtering reads
      // a row beyond each end, so one row in from each.
      int fStart = 0, fEnd = 0;
      // Steps from run to run; a row without a single colour advances by one and cannot win.
      for (int y = bestStart; y < bestEnd;) {
        const std::uint32_t c = colours ? rowColour[static_cast<std::size_t>(y - r.y)] : 0;
        int e = y + 1;
        while (c != 0 && e < bestEnd && rowColour[static_cast<std::size_t>(e - r.y)] == c) ++e;
        if (c != 0 && e - y > fEnd - fStart) fStart = y, fEnd = e;
        y = e;
      }
      const int fTop = std::max(oTop, fStart + 1), fBottom = std::min(oBottom, fEnd - 1);
      // With no run found, fEnd is 0 and fBottom falls below fTop, so this fails as it should.
      if (fBottom - fTop >= 2) {
        strip.fy0 = static_cast<float>(fTop - r.y) / h;
        strip.fy1 = static_cast<float>(fBottom - r.y) / h;
        std::memcpy(strip.flat, &rowColour[static_cast<std::size_t>(fStart - r.y)], 4);
        hasFlat_ = true;
      }
    }
    strips.push_back(strip);
    kept += static_cast<double>(c1 - c0) * (bottom - top);
  }
  // The strips must save over 15% of the area: at 1000 x 1000 they may keep fewer than 850000
  // texels.
  trimmed_ = kept < 0.85 * r.width * r.height;
  // A wholly see-through picture keeps nothing, so the list becomes empty and nothing is drawn.
  // Strips that save little are still used if one has opaque rows.
  if (trimmed_ || anyOpaque) strips_ = std::move(strips);
  hasFlat_ = hasFlat_ && strips_.size() > 1;
  // The widest area of rows of one colour in a run of side-by-side strips.
  double bestFlat = 0;
  // From each starting strip, widens to the right while the shared rows shrink to the overlap:
  // [0.2, 0.6) and [0.4, 0.9) leave [0.4, 0.6). Any break in colour or position ends the run.
  for (std::size_t i = 0; hasFlat_ && i < strips_.size(); ++i) {
    float b0 = strips_[i].fy0, b1 = strips_[i].fy1;
    for (std::size_t j = i; j < strips_.size(); ++j) {
      const Strip& s = strips_[j];
      // Comparing the floats exactly is sound: touching edges are the same integer divided by the
      // same width.
      if (!(s.fy1 > s.fy0) || std::memcmp(s.flat, strips_[i].flat, 4) != 0 ||
          (j > i && s.x0 != strips_[j - 1].x1))
        break;
      b0 = std::max(b0, s.fy0);
      b1 = std::min(b1, s.fy1);
      if (!(b1 > b0)) break;
      const double area = static_cast<double>(s.x1 - strips_[i].x0) * (b1 - b0);
      // A single strip does not count as a band, since it is drawn on its own anyway.
      if (j > i && area > bestFlat) {
        bestFlat = area;
        flatBand_ = {strips_[i].x0, s.x1, 0, 0, 0, 0, b0, b1};
        std::memcpy(flatBand_.flat, strips_[i].flat, 4);
        flatFirst_ = i;
        flatLast_ = j;
        hasFlatBand_ = true;
      }
    }
  }
  // The widest area of rows opaque in a run of side-by-side strips.
  double best = 0;
  // The same sweep over the opaque rows, where colour does not matter.
  for (std::size_t i = 0; anyOpaque && i < strips_.size(); ++i) {
    float b0 = strips_[i].oy0, b1 = strips_[i].oy1;
    for (std::size_t j = i; j < strips_.size(); ++j) {
      const Strip& s = strips_[j];
      if (!(s.oy1 > s.oy0) || (j > i && s.x0 != strips_[j - 1].x1)) break;
      b0 = std::max(b0, s.oy0);
      b1 = std::min(b1, s.oy1);
      if (!(b1 > b0)) break;
      const double area = static_cast<double>(s.x1 - strips_[i].x0) * (b1 - b0);
      if (j > i && area > best) {
        best = area;
        band_ = {strips_[i].x0, s.x1, 0, 0, b0, b1};
        bandFirst_ = i;
        bandLast_ = j;
        hasBand_ = true;
      }
    }
  }
  return strips_;
}

const Sprite::Strip* Sprite::opaqueBand(std::size_t& first, std::size_t& last) const {
  contentStrips();
  if (!hasBand_) return nullptr;
  first = bandFirst_;
  last = bandLast_;
  return &band_;
}

const Sprite::Strip* Sprite::flatBand(std::size_t& first, std::size_t& last) const {
  contentStrips();
  if (!hasFlatBand_) return nullptr;
  first = flatFirst_;
  last = flatLast_;
  return &flatBand_;
}

bool Sprite::hasFlatRows() const {
  contentStrips();
  return hasFlat_;
}

const std::uint8_t* Sprite::plainColour() const {
  contentStrips();
  return plain_ ? plainColour_ : nullptr;
}

bool Sprite::plainWhite() const {
  const std::uint8_t* c = plainColour();
  return c != nullptr && c[0] == 255 && c[1] == 255 && c[2] == 255;
}

bool Sprite::contentTrimmed() const {
  contentStrips();
  return trimmed_;
}

RectInt Sprite::rect() const {
  const auto& t = texture();
  // With no texture a 1 x 1 rectangle stands in, so sizes stay above zero.
  if (rect_.size() != 4) return t ? RectInt{0, 0, t->width(), t->height()} : RectInt{0, 0, 1, 1};
  RectInt r{rect_[0], rect_[1], std::max(1, rect_[2]), std::max(1, rect_[3])};
  if (t) {
    // A rectangle reaching past the picture is cut to it.
    r.x = std::clamp(r.x, 0, t->width() - 1);
    r.y = std::clamp(r.y, 0, t->height() - 1);
    // On a picture 100 wide, x 90 with width 20 is cut to width 10, and x 120 moves to 99 with
    // width 1.
    r.width = std::min(r.width, t->width() - r.x);
    r.height = std::min(r.height, t->height() - r.y);
  }
  return r;
}

glm::vec2 Sprite::size() const {
  const RectInt r = rect();
  return glm::vec2(r.width, r.height) / pixelsPerUnit_;
}

glm::vec3 Sprite::boundsCenter() const {
  // A pivot of 0.5 puts the centre at 0; a pivot of 0 on a sprite 2 units wide puts it at 1.
  const glm::vec2 s = size();
  return {(0.5f - pivot_.x) * s.x, (0.5f - pivot_.y) * s.y, 0.0f};
}

glm::vec3 Sprite::boundsExtents() const {
  return glm::vec3(size() * 0.5f, 0.0f);
}

glm::vec4 Sprite::textureRectVector() const {
  const RectInt r = rect();
  return {r.x, r.y, r.width, r.height};
}

int Sprite::GetPhysicsShapeCount() const {
  // The implied rectangle counts as one shape, matching index 0 in GetPhysicsShape.
  return physicsShape_.empty() ? 1 : static_cast<int>(physicsShape_.size());
}

std::vector<glm::vec2> Sprite::GetPhysicsShape(int index) const {
  if (!physicsShape_.empty()) {
    if (index < 0 || index >= static_cast<int>(physicsShape_.size())) return {};
    return physicsShape_[static_cast<std::size_t>(index)];
  }
  if (index != 0) return {};
  const glm::vec2 s = size();
  // Size (2, 4) with pivot (0.5, 0) spans x -1 to 1 and y 0 to 4, listed counter-clockwise from
  // the bottom left.
  const glm::vec2 lo(-pivot_.x * s.x, -pivot_.y * s.y), hi = lo + s;
  return {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
}

}  // namespace engine
