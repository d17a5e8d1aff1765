#include "engine/render/SpriteRenderer.h"

#include <algorithm>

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

void SpriteRenderer::Visit(FieldVisitor& v) {
  Renderer::Visit(v);
  Field(v, "sprite", sprite_);
  Field(v, "color", color);
  Field(v, "flipX", flipX);
  Field(v, "flipY", flipY);
}

void SpriteRenderer::SetSprite(Sprite* sprite) {
  sprite_ = sprite;
  if (owned_.get() != sprite) owned_.reset();
}

void SpriteRenderer::SetSprite(std::shared_ptr<Sprite> sprite) {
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
  // Bottom-left, bottom-right, top-right, top-left.
  const glm::vec2 corners[4] = {px(x0, y0), px(x1, y0), px(x1, y1), px(x0, y1)};
  const float tw = static_cast<float>(src.texture->width());
  const float th = static_cast<float>(src.texture->height());
  float u0 = src.rect.x / tw, u1 = (src.rect.x + src.rect.width) / tw;
  float vTop = src.rect.y / th, vBottom = (src.rect.y + src.rect.height) / th;
  if (flipX) std::swap(u0, u1);
  if (flipY) std::swap(vTop, vBottom);
  const glm::vec2 uvs[4] = {{u0, vBottom}, {u1, vBottom}, {u1, vTop}, {u0, vTop}};
  ctx.device.DrawQuad(src.texture, corners, uvs, c, BlendMode::Alpha);
}

}  // namespace engine
