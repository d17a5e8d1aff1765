/*
 * Connects a skeleton instance to the world renderer. Update advances the instance by scaled or
 * unscaled time, and Draw passes the posed skeleton to SkeletonDrawer with a matrix built from the
 * object's transform. The bounds and the culling box come from the data's declared size instead of
 * the pose, so they need no built skeleton, while Preload and Draw do nothing until the instance
 * is valid.
 */
#include "engine/anim/SkeletonAnimation.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/anim/SkeletonDrawer.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/serial/AssetDatabase.h"
#include "engine/serial/FieldVisitor.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(SkeletonAnimation);

SkeletonAnimation::SkeletonAnimation() = default;
SkeletonAnimation::~SkeletonAnimation() = default;

void SkeletonAnimation::Visit(FieldVisitor& v) {
  Renderer::Visit(v);
  instance_.Visit(v, true);
  Field(v, "scale", scale);
}

void SkeletonAnimation::Awake() {
  instance_.Initialize(false);
}

void SkeletonAnimation::Update() {
  instance_.Update(instance_.unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

Renderer::Bounds SkeletonAnimation::bounds() const {
  const glm::vec2 size = instance_.data ? instance_.data->size : glm::vec2(0.0f);
  const glm::vec3 s = transform()->lossyScale();
  return {transform()->position(),
          glm::vec3(size.x * scale * std::abs(s.x), size.y * scale * std::abs(s.y), 0.0f)};
}

bool SkeletonAnimation::CullingRect(glm::vec2& min, glm::vec2& max) const {
  if (!instance_.data) return false;
  // The picture's size in every direction from the origin: bones may turn the parts any way.
  const glm::vec3 s = transform()->lossyScale();
  // The diagonal covers any rotation: size 200 by 200 at scale 0.01 and unit object scale gives a
  // radius of about 2.83.
  const float r =
      glm::length(instance_.data->size) * std::abs(scale) * std::max(std::abs(s.x), std::abs(s.y));
  // Written as a negation so that a NaN radius is refused along with zero.
  if (!(r > 0.0f)) return false;
  const glm::vec2 c(transform()->position());
  min = c - glm::vec2(r);
  max = c + glm::vec2(r);
  return true;
}

void SkeletonAnimation::Preload(RenderDevice& device) {
  if (!valid()) return;
  // Names without a matching sprite asset are skipped.
  skeleton()->ForEachSpriteName([&](const std::string& name) {
    if (const Sprite* s = AssetDatabase::Get<Sprite>(name)) device.Reserve(s->texture().get());
  });
  skeleton()->BuildDrawList();  // its lists take their size now
}

void SkeletonAnimation::Draw(const RenderContext& ctx) {
  if (!valid()) return;
  // Read from right to left: skeleton units are scaled to local units, placed in the world, then
  // mapped to pixels.
  const glm::mat4 toPx = ctx.worldToPixels * transform()->localToWorldMatrix() *
                         glm::scale(glm::mat4(1.0f), glm::vec3(scale, scale, 1.0f));
  SkeletonDrawer::Draw(ctx.device, *skeleton(), toPx, ctx.alpha);
}

}  // namespace engine
