#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(SpriteRenderer);

namespace {
// Screen pixels a cut sprite must cover before its opaque parts are drawn apart.
constexpr float kOpaqueCutPixels = 256.0f * 256.0f;
}  // namespace

void SpriteRenderer::Visit(FieldVisitor& v) {
  Renderer::Visit(v);
  Field(v, "sprite", sprite_);
  Field(v, "color", color);
  Field(v, "flipX", flipX);
  Field(v, "flipY", flipY);
}

void SpriteRenderer::SetSprite(Sprite* sprite) {
  if (sprite != sprite_) preloaded_ = false;
  sprite_ = sprite;
  if (owned_.get() != sprite) owned_.reset();
}

void SpriteRenderer::SetSprite(std::shared_ptr<Sprite> sprite) {
  if (sprite.get() != sprite_) preloaded_ = false;
  sprite_ = sprite.get();
  owned_ = std::move(sprite);
}

Renderer::Bounds SpriteRenderer::bounds() const {
  if (!sprite_) return {transform()->position(), glm::vec3(0.0f)};
  const glm::vec3 c = sprite_->boundsCenter(), e = sprite_->boundsExtents();
  glm::vec3 lo(1e30f), hi(-1e30f);
  for (int i = 0; i < 4; ++i) {
    const glm::vec3 corner(c.x + ((i & 1) ? e.x : -e.x), c.y + ((i & 2) ? e.y : -e.y), 0.0f);
    const glm::vec3 w = transform()->TransformPoint(corner);
    lo = glm::min(lo, w);
    hi = glm::max(hi, w);
  }
  return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

bool SpriteRenderer::CullingRect(glm::vec2& min, glm::vec2& max) const {
  if (!sprite_) return false;
  const glm::vec2 size = sprite_->size();
  const glm::vec2 pivot = sprite_->pivot();
  const float x0 = -pivot.x * size.x, y0 = -pivot.y * size.y;
  const glm::mat4& m = transform()->localToWorldMatrix();
  for (int i = 0; i < 4; ++i) {
    const glm::vec4 w =
        m * glm::vec4(x0 + ((i & 1) ? size.x : 0.0f), y0 + ((i & 2) ? size.y : 0.0f), 0.0f, 1.0f);
    min = i == 0 ? glm::vec2(w) : glm::min(min, glm::vec2(w));
    max = i == 0 ? glm::vec2(w) : glm::max(max, glm::vec2(w));
  }
  return true;
}

void SpriteRenderer::Prepare(RenderDevice& device) {
  composite_.Prepare(device, sprite_, drawMaterial());
}

void SpriteRenderer::Preload(RenderDevice& device) {
  if (sprite_ == nullptr) return;
  sprite_->contentStrips();  // loads the picture too
  device.Reserve(sprite_->texture().get());
}

void SpriteRenderer::Draw(const RenderContext& ctx) {
  if (!sprite_) return;
  const Material* m = drawMaterial();
  const SpriteComposite::Source src = composite_.Resolve(sprite_, m);
  if (!src.texture) return;
  Color c = color;
  if (m->shader() == Shader::SpriteAlpha) c.a *= m->GetFloat("_Alpha", 1.0f);
  c.a *= ctx.alpha;
  if (c.a <= 0.0f) return;
  const glm::vec2 size = sprite_->size();
  const glm::vec2 pivot = sprite_->pivot();
  const float x0 = -pivot.x * size.x, y0 = -pivot.y * size.y;
  const float x1 = x0 + size.x, y1 = y0 + size.y;
  const glm::mat4& m2w = transform()->localToWorldMatrix();
  const glm::mat4 toPx = ctx.worldToPixels * m2w;
  auto px = [&](float x, float y) {
    const glm::vec4 p = toPx * glm::vec4(x, y, 0.0f, 1.0f);
    return glm::vec2(p.x, p.y);
  };
  const float tw = static_cast<float>(src.texture->width());
  const float th = static_cast<float>(src.texture->height());
  // Wholly opaque texels under an opaque colour need no blending: the result is the same,
  // the fill is cheaper, and a later opaque layer lets the driver skip what it covers.
  bool solid = c.a >= 1.0f;
  // Plain fills meeting textured pieces: upright textured quads land on whole pixels in the
  // software rasteriser (mirrored ones as they come), so fills there are rounded alike.
  const bool snap = ctx.device.softwareRaster() && !flipX && !flipY &&
                    std::fabs((px(x1, y0) - px(x0, y0)).y) <= 1e-3f;
  if (src.texture == sprite_->texture().get() && src.rect == sprite_->rect()) {
    // A flat piece's colour: the texel as the upload gives it (through the picture's colour
    // transform), times the renderer's colour.
    auto flatColour = [&](const std::uint8_t* texel) {
      const Texture2D& pic = *sprite_->texture();
      const bool mapped = pic.hasColourTransform();
      const float scale[3] = {pic.colourScale().r, pic.colourScale().g, pic.colourScale().b};
      const float offset[3] = {pic.colourOffset().r, pic.colourOffset().g, pic.colourOffset().b};
      float v[3];
      for (int k = 0; k < 3; ++k) {
        v[k] = static_cast<float>(texel[k]) / 255.0f;
        if (mapped) v[k] = RenderDevice::ToByte(v[k] * scale[k] + offset[k]) / 255.0f;
      }
      return Color(v[0] * c.r, v[1] * c.g, v[2] * c.b, c.a);
    };
    if (const std::uint8_t* plain = sprite_->plainColour()) {
      // One colour throughout: nothing to sample.
      glm::vec2 corners[4] = {px(x0, y0), px(x1, y0), px(x1, y1), px(x0, y1)};
      if (snap)
        for (glm::vec2& p : corners) p = glm::round(p);
      const glm::vec2 uvs[4] = {};
      ctx.device.DrawQuad(nullptr, corners, uvs, flatColour(plain),
                          solid ? BlendMode::None : BlendMode::Alpha);
      return;
    }
    const auto& strips = sprite_->contentStrips();
    if (solid && strips.size() != 1) {
      // Cutting out the opaque parts pays for its extra batches only on big quads.
      const glm::vec2 o = px(x0, y0), a = px(x1, y0) - o, b = px(x0, y1) - o;
      solid = std::fabs(a.x * b.y - a.y * b.x) >= kOpaqueCutPixels;
    }
    // Turned, the pieces meet along edges that end part-way down their neighbours', and the
    // software rasteriser leaves hairline gaps of what lies behind along them: there the
    // picture is drawn as one piece round all it shows.
    const glm::vec2 across = px(x1, y0) - px(x0, y0);
    const bool whole = ctx.device.softwareRaster() &&
                       std::fabs(across.y) > 1e-3f * std::fabs(across.x) && strips.size() > 1;
    const bool cut = whole || (strips.size() != 1 ? solid || sprite_->contentTrimmed()
                                                  : solid && strips[0].oy0 < strips[0].oy1);
    if (cut) {
      // Only the parts that show anything; the same texels land on the same pixels. Rows
      // [ya, yb) of a strip, as fractions of the rectangle from its top.
      // `flat`: the piece is one colour, drawn without the texture.
      auto piece = [&](const Sprite::Strip& s, float ya, float yb, BlendMode blend,
                       const Color* flat = nullptr) {
        if (!(yb > ya)) return;
        const float lx0 = flipX ? x1 - s.x1 * size.x : x0 + s.x0 * size.x;
        const float lx1 = flipX ? x1 - s.x0 * size.x : x0 + s.x1 * size.x;
        const float ly0 = flipY ? y0 + ya * size.y : y1 - yb * size.y;  // bottom
        const float ly1 = flipY ? y0 + yb * size.y : y1 - ya * size.y;  // top
        float su0 = (src.rect.x + s.x0 * src.rect.width) / tw;
        float su1 = (src.rect.x + s.x1 * src.rect.width) / tw;
        float sTop = (src.rect.y + ya * src.rect.height) / th;
        float sBottom = (src.rect.y + yb * src.rect.height) / th;
        if (flipX) std::swap(su0, su1);
        if (flipY) std::swap(sTop, sBottom);
        glm::vec2 c4[4] = {px(lx0, ly0), px(lx1, ly0), px(lx1, ly1), px(lx0, ly1)};
        const glm::vec2 uv4[4] = {{su0, sBottom}, {su1, sBottom}, {su1, sTop}, {su0, sTop}};
        if (flat == nullptr) {
          ctx.device.DrawQuad(src.texture, c4, uv4, c, blend);
          return;
        }
        if (snap)
          for (glm::vec2& p : c4) p = glm::round(p);
        ctx.device.DrawQuad(nullptr, c4, uv4, *flat, blend);
      };
      if (whole) {
        Sprite::Strip all = strips.front();
        for (const Sprite::Strip& s : strips) {
          all.x0 = std::min(all.x0, s.x0), all.x1 = std::max(all.x1, s.x1);
          all.y0 = std::min(all.y0, s.y0), all.y1 = std::max(all.y1, s.y1);
        }
        piece(all, all.y0, all.y1, BlendMode::Alpha);
        return;
      }
      // The pieces do not overlap, so the opaque ones go first, in one batch.
      if (solid && sprite_->hasFlatRows()) {
        // Rows of one colour first, as plain fills (one batch: no texture), then the rest of
        // the opaque rows from the picture.
        std::size_t first = 0, last = 0;
        const Sprite::Strip* band = sprite_->flatBand(first, last);
        if (band) {
          const Color colour = flatColour(band->flat);
          piece(*band, band->fy0, band->fy1, BlendMode::None, &colour);
        }
        for (std::size_t i = 0; i < strips.size(); ++i) {
          const Sprite::Strip& s = strips[i];
          if (!(s.fy1 > s.fy0)) continue;
          const Color colour = flatColour(s.flat);
          if (band && i >= first && i <= last) {
            piece(s, s.fy0, band->fy0, BlendMode::None, &colour);
            piece(s, band->fy1, s.fy1, BlendMode::None, &colour);
          } else {
            piece(s, s.fy0, s.fy1, BlendMode::None, &colour);
          }
        }
        for (const Sprite::Strip& s : strips) {
          if (s.fy1 > s.fy0) {
            piece(s, s.oy0, s.fy0, BlendMode::None);
            piece(s, s.fy1, s.oy1, BlendMode::None);
          } else {
            piece(s, s.oy0, s.oy1, BlendMode::None);
          }
        }
      } else if (solid) {
        std::size_t first = 0, last = 0;
        const Sprite::Strip* band = sprite_->opaqueBand(first, last);
        if (band) piece(*band, band->oy0, band->oy1, BlendMode::None);
        for (std::size_t i = 0; i < strips.size(); ++i) {
          const Sprite::Strip& s = strips[i];
          if (band && i >= first && i <= last) {
            piece(s, s.oy0, band->oy0, BlendMode::None);
            piece(s, band->oy1, s.oy1, BlendMode::None);
          } else {
            piece(s, s.oy0, s.oy1, BlendMode::None);
          }
        }
      }
      for (const Sprite::Strip& s : strips) {
        if (solid && s.oy0 < s.oy1) {
          piece(s, s.y0, s.oy0, BlendMode::Alpha);
          piece(s, s.oy1, s.y1, BlendMode::Alpha);
        } else {
          piece(s, s.y0, s.y1, BlendMode::Alpha);
        }
      }
      return;
    }
  }
  // Bottom-left, bottom-right, top-right, top-left.
  const glm::vec2 corners[4] = {px(x0, y0), px(x1, y0), px(x1, y1), px(x0, y1)};
  float u0 = src.rect.x / tw, u1 = (src.rect.x + src.rect.width) / tw;
  float vTop = src.rect.y / th, vBottom = (src.rect.y + src.rect.height) / th;
  if (flipX) std::swap(u0, u1);
  if (flipY) std::swap(vTop, vBottom);
  const glm::vec2 uvs[4] = {{u0, vBottom}, {u1, vBottom}, {u1, vTop}, {u0, vTop}};
  ctx.device.DrawQuad(src.texture, corners, uvs, c, BlendMode::Alpha);
}

}  // namespace engine
