/*
 * Turns skeleton data, a skin and a pose into a flat list of coloured, placed parts. The pose
 * holds offsets on top of the data's own placement; WorldMatrices combines the two along the
 * parent chain, and BuildDrawList adds skin, tint and visibility. Both fill buffers owned by the
 * skeleton, so a returned reference shows new contents after the next call.
 */
#include "engine/anim/Skeleton.h"

#include <cmath>

#include "engine/core/Mathf.h"

namespace engine {

namespace {

// Scales first, then rotates, then translates: 90 degrees with sx 2 turns the x axis into (0, 2).
glm::mat3 Affine(float x, float y, float degrees, float sx, float sy) {
  const float r = degrees * Mathf::Deg2Rad;
  const float c = std::cos(r), s = std::sin(r);
  // Columns: x axis, y axis, translation.
  return glm::mat3(glm::vec3(c * sx, s * sx, 0), glm::vec3(-s * sy, c * sy, 0), glm::vec3(x, y, 1));
}

}  // namespace

Skeleton::Skeleton(const SkeletonData* data) : data_(data) {
  if (data_) {
    if (const auto* s = data_->FindSkin("default")) {
      skin_ = s;
      skinName_ = s->name;
    }
  }
  SetToSetupPose();
}

bool Skeleton::SetSkin(std::string_view name) {
  if (!data_) return false;
  const auto* s = data_->FindSkin(name);
  if (!s) return false;
  // Points into the data's skin list, so the data must outlive this skeleton and that list must
  // not be reallocated.
  skin_ = s;
  skinName_ = s->name;
  return true;
}

void Skeleton::SetToSetupPose() {
  pose.parts.assign(data_ ? data_->parts.size() : 0, {});
}

const std::vector<glm::mat3>& Skeleton::WorldMatrices() const {
  std::vector<glm::mat3>& world = world_;
  world.clear();
  if (!data_) return world;
  world.reserve(data_->parts.size());
  for (std::size_t i = 0; i < data_->parts.size(); ++i) {
    const auto& part = data_->parts[i];
    SkeletonPose::PartPose p;
    if (i < pose.parts.size()) p = pose.parts[i];
    glm::mat3 local = Affine(part.position.x + p.x, part.position.y + p.y,
                             part.rotation + p.rotation, p.scaleX, p.scaleY);
    // The parent's matrix must already be in the list, which holds because OnLoaded accepts only
    // earlier parts as parents.
    world.push_back(
        part.parentIndex >= 0 ? world[static_cast<std::size_t>(part.parentIndex)] * local : local);
  }
  return world;
}

const std::vector<Skeleton::DrawPart>& Skeleton::BuildDrawList() const {
  std::vector<DrawPart>& out = drawList_;
  out.clear();
  if (!data_) return out;
  const auto& world = WorldMatrices();
  out.reserve(data_->parts.size());
  for (std::size_t i = 0; i < data_->parts.size(); ++i) {
    const auto& part = data_->parts[i];
    Color c = part.color;
    const std::string* sprite = &part.sprite;
    bool hidden = false;
    if (skin_) {
      // When a skin lists a part twice, later entries replace the colour and sprite they set, and
      // the last one alone decides hidden.
      for (const auto& sp : skin_->parts) {
        if (sp.partIndex != static_cast<int>(i)) continue;
        if (sp.color) c = *sp.color;
        if (sp.sprite) sprite = &*sp.sprite;
        hidden = sp.hidden;
      }
    }
    float alpha = i < pose.parts.size() ? pose.parts[i].alpha : 1.0f;
    // A part hidden by its parent's alpha is hidden too.
    for (int p = part.parentIndex; p >= 0;
         p = data_->parts[static_cast<std::size_t>(p)].parentIndex)
      if (static_cast<std::size_t>(p) < pose.parts.size())
        alpha *= pose.parts[static_cast<std::size_t>(p)].alpha;
    c = c * color;
    c.a *= Mathf::Clamp01(alpha);
    if (hidden || c.a <= 0.0f) continue;
    DrawPart d;
    d.part = static_cast<int>(i);
    // Size is applied only here, so children don't inherit it. For a 10 by 20 part the corner
    // (0.5, 0.5) becomes (5, 10).
    d.transform = world[i] * glm::mat3(glm::vec3(part.size.x, 0, 0), glm::vec3(0, part.size.y, 0),
                                       glm::vec3(0, 0, 1));
    d.shape = part.shapeKind;
    d.color = c;
    d.sprite = sprite;
    out.push_back(d);
  }
  return out;
}

glm::vec2 Skeleton::PartPosition(std::string_view name) const {
  if (!data_) return {};
  const int i = data_->FindPart(name);
  // An unknown part gives the origin, which a real pivot can also return.
  if (i < 0) return {};
  const auto& world = WorldMatrices();
  const glm::vec3 p = world[static_cast<std::size_t>(i)] * glm::vec3(0, 0, 1);
  return {p.x, p.y};
}

}  // namespace engine
