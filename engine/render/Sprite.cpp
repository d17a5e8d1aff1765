#include "engine/render/Sprite.h"

#include <algorithm>

#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {

ENGINE_REGISTER_ASSET(Sprite);

void Sprite::Visit(FieldVisitor& v) {
  Field(v, "texture", texturePath);
  Field(v, "rect", rect_);
  if (v.IsReading() && !rect_.empty() && rect_.size() != 4) {
    v.Fail("rect", "expected [x, y, width, height]");
    rect_.clear();
  }
  Field(v, "pivot", pivot_);
  Field(v, "pixelsPerUnit", pixelsPerUnit_);
  if (v.IsReading() && !(pixelsPerUnit_ > 0.0f)) {
    v.Fail("pixelsPerUnit", "must be above 0");
    pixelsPerUnit_ = 100.0f;
  }
  Field(v, "physicsShape", physicsShape_);
  Field(v, "border", border_);
  Field(v, "pointFilter", pointFilter_);
  if (v.IsReading()) {
    texture_.reset();
    loadTried_ = false;
  }
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, RectInt rect,
                                       glm::vec2 pivot, float pixelsPerUnit) {
  auto s = std::make_shared<Sprite>();
  s->texture_ = std::move(texture);
  s->loadTried_ = true;
  s->rect_ = {rect.x, rect.y, rect.width, rect.height};
  s->pivot_ = pivot;
  s->pixelsPerUnit_ = pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f;
  return s;
}

const std::shared_ptr<Texture2D>& Sprite::texture() const {
  if (!texture_ && !loadTried_) {
    loadTried_ = true;
    if (!texturePath.empty()) texture_ = TextureCache::Get(texturePath);
    if (texture_ && pointFilter_) texture_->filterMode = FilterMode::Point;
  }
  return texture_;
}

const std::vector<Sprite::Strip>& Sprite::contentStrips() const {
  const Texture2D* t = texture().get();
  const RectInt r = rect();
  if (t == stripsTexture_ && t && t->version() == stripsVersion_ && r == stripsRect_)
    return strips_;
  stripsTexture_ = t;
  stripsVersion_ = t ? t->version() : 0;
  stripsRect_ = r;
  strips_.assign(1, Strip{});
  // Small pictures cost little to fill; big ones (backgrounds, clouds) are mostly sky.
  if (!t || r.width * r.height < 96 * 96 || r.width < 64) return strips_;
  const int n = std::clamp(r.width / 32, 2, 32);
  std::vector<Strip> strips;
  double kept = 0;
  for (int i = 0; i < n; ++i) {
    const int c0 = r.x + i * r.width / n, c1 = r.x + (i + 1) * r.width / n;
    // Columns one texel either side: filtering at the strip's edge reads them.
    const int s0 = std::max(r.x, c0 - 1), s1 = std::min(r.x + r.width, c1 + 1);
    int top = -1, bottom = -1;
    for (int y = r.y; y < r.y + r.height; ++y) {
      // Works from the kept content bits once the device holds the pixels.
      if (!t->RowHasContent(y, s0, s1)) continue;
      if (top < 0) top = y;
      bottom = y;
    }
    if (top < 0) continue;
    top = std::max(r.y, top - 1);
    bottom = std::min(r.y + r.height, bottom + 2);
    const auto w = static_cast<float>(r.width), h = static_cast<float>(r.height);
    strips.push_back({static_cast<float>(c0 - r.x) / w, static_cast<float>(c1 - r.x) / w,
                      static_cast<float>(top - r.y) / h, static_cast<float>(bottom - r.y) / h});
    kept += static_cast<double>(c1 - c0) * (bottom - top);
  }
  if (kept < 0.85 * r.width * r.height) strips_ = std::move(strips);
  return strips_;
}

RectInt Sprite::rect() const {
  const auto& t = texture();
  if (rect_.size() != 4) return t ? RectInt{0, 0, t->width(), t->height()} : RectInt{0, 0, 1, 1};
  RectInt r{rect_[0], rect_[1], std::max(1, rect_[2]), std::max(1, rect_[3])};
  if (t) {
    // A rectangle reaching past the picture is cut to it.
    r.x = std::clamp(r.x, 0, t->width() - 1);
    r.y = std::clamp(r.y, 0, t->height() - 1);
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
  return physicsShape_.empty() ? 1 : static_cast<int>(physicsShape_.size());
}

std::vector<glm::vec2> Sprite::GetPhysicsShape(int index) const {
  if (!physicsShape_.empty()) {
    if (index < 0 || index >= static_cast<int>(physicsShape_.size())) return {};
    return physicsShape_[static_cast<std::size_t>(index)];
  }
  if (index != 0) return {};
  const glm::vec2 s = size();
  const glm::vec2 lo(-pivot_.x * s.x, -pivot_.y * s.y), hi = lo + s;
  return {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
}

}  // namespace engine
