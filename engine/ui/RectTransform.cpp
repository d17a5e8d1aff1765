/*
 * Lays out rectangles relative to their parents and keeps the anchored position and the
 * transform's local position in agreement, in both directions. Setters store a value and call
 * Apply, which writes the local position and goes on into the child rectangles. A direct move
 * arrives through OnTransformChanged, which works the anchored position out again. `applying_` and
 * `lastLocal_` stop one direction from setting off the other. The static functions project screen
 * points onto the rectangle's plane for hit tests.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/serial/FieldVisitor.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(RectTransform);

void RectTransform::Visit(FieldVisitor& v) {
  Transform::Visit(v);
  Field(v, "anchorMin", anchorMin_);
  Field(v, "anchorMax", anchorMax_);
  Field(v, "pivot", pivot_);
  // A file giving only "position" places the rectangle by it.
  const bool derive = v.IsReading() && v.Peek("anchoredPosition") == ValueKind::Absent &&
                      v.Peek("position") != ValueKind::Absent;
  Field(v, "anchoredPosition", anchored_);
  Field(v, "sizeDelta", sizeDelta_);
  if (v.IsReading()) {
    if (derive) {
      const glm::vec3 lp = localPosition();
      // Needs the anchors and pivot read above. A position of 30 with the reference at 10 gives
      // 20, which Apply turns back into 30.
      anchored_ = glm::vec2(lp) - AnchorReference();
    }
    Apply();
  }
}

RectTransform* RectTransform::Ensure(GameObject* go) {
  if (auto* rt = dynamic_cast<RectTransform*>(go->transform())) return rt;
  go->ReplaceTransform(std::make_unique<RectTransform>());
  return static_cast<RectTransform*>(go->transform());
}

// Climbs through size() until a parent is no rectangle; there the size is zero, so a topmost
// rectangle is as large as its size delta.
glm::vec2 RectTransform::ParentSize() const {
  if (auto* p = dynamic_cast<const RectTransform*>(parent())) return p->size();
  return {0.0f, 0.0f};
}

glm::vec2 RectTransform::AnchorReference() const {
  const auto* p = dynamic_cast<const RectTransform*>(parent());
  if (!p) return {0.0f, 0.0f};
  const Rect pr = p->rect();
  const glm::vec2 lo = pr.min() + pr.size() * anchorMin_;
  const glm::vec2 hi = pr.min() + pr.size() * anchorMax_;
  // A point in the parent's local space, whose origin is the parent's pivot. For a parent 200 wide
  // with pivot 0.5 and anchors 0 and 1, lo is -100 and hi is 100; an own pivot of 0.25 gives -50.
  return lo + (hi - lo) * pivot_;
}

glm::vec2 RectTransform::size() const {
  // Anchors 0 to 1 in a parent 200 wide with a delta of -20 give 180; equal anchors leave just the
  // delta.
  return ParentSize() * (anchorMax_ - anchorMin_) + sizeDelta_;
}

Rect RectTransform::rect() const {
  const glm::vec2 s = size();
  return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

void RectTransform::Apply() {
  applying_ = true;
  const glm::vec2 p = AnchorReference() + anchored_;
  const glm::vec3 lp = localPosition();
  // Stored along with the move, so that a later notification finds the position unchanged and
  // leaves `anchored_` alone.
  lastLocal_ = p;
  if (lp.x != p.x || lp.y != p.y) SetLocalPosition({p.x, p.y, lp.z});
  applying_ = false;
  // Children are laid out even when this position stayed the same, because a new size or pivot
  // moves their reference points too.
  for (int i = 0; i < childCount(); ++i)
    if (auto* c = dynamic_cast<RectTransform*>(GetChild(i))) c->Apply();
}

void RectTransform::OnTransformChanged() {
  if (applying_) return;
  // Only a move of this rectangle itself (not of an ancestor) changes the anchored position.
  const glm::vec2 lp(localPosition());
  if (lp == lastLocal_) return;
  lastLocal_ = lp;
  anchored_ = lp - AnchorReference();
}

// Like the other setters, returns early on an equal value, which saves laying out the whole
// subtree.
void RectTransform::SetAnchorMin(glm::vec2 v) {
  if (v == anchorMin_) return;
  anchorMin_ = v;
  Apply();
}
void RectTransform::SetAnchorMax(glm::vec2 v) {
  if (v == anchorMax_) return;
  anchorMax_ = v;
  Apply();
}
void RectTransform::SetPivot(glm::vec2 v) {
  if (v == pivot_) return;
  pivot_ = v;
  Apply();
}
void RectTransform::SetAnchoredPosition(glm::vec2 v) {
  if (v == anchored_) return;
  anchored_ = v;
  Apply();
}
void RectTransform::SetSizeDelta(glm::vec2 v) {
  if (v == sizeDelta_) return;
  sizeDelta_ = v;
  Apply();
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float s) {
  glm::vec2 d = sizeDelta_;
  const int a = axis == 0 ? 0 : 1;
  // Solves size() for the delta: a wanted 150 in a parent of 200 with anchors 0.25 and 0.75 gives
  // 150 - 100 = 50.
  d[a] = s - ParentSize()[a] * (anchorMax_[a] - anchorMin_[a]);
  SetSizeDelta(d);
}

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() const {
  const Rect r = rect();
  return {TransformPoint({r.x, r.y, 0}), TransformPoint({r.x, r.y + r.height, 0}),
          TransformPoint({r.x + r.width, r.y + r.height, 0}),
          TransformPoint({r.x + r.width, r.y, 0})};
}

std::optional<glm::vec3> RectTransform::ScreenPointToWorldPointInRectangle(const RectTransform& rt,
                                                                           glm::vec2 screen,
                                                                           const Camera* camera) {
  if (!camera) return glm::vec3(screen, rt.position().z);  // overlay: world = screen pixels
  const Ray ray = camera->ScreenPointToRay({screen, 0.0f});
  const glm::vec3 n = rt.forward();
  const float denom = glm::dot(n, ray.direction);
  // Guards the division below when the ray runs almost along the plane.
  if (std::abs(denom) < 1e-6f) return std::nullopt;
  // The plane goes through the rectangle's position with `forward` as its normal; t is the
  // distance along the ray, in lengths of its direction, at which they meet.
  const float t = glm::dot(rt.position() - ray.origin, n) / denom;
  return ray.GetPoint(t);
}

std::optional<glm::vec2> RectTransform::ScreenPointToLocalPointInRectangle(const RectTransform& rt,
                                                                           glm::vec2 screen,
                                                                           const Camera* camera) {
  auto w = ScreenPointToWorldPointInRectangle(rt, screen, camera);
  if (!w) return std::nullopt;
  return glm::vec2(rt.InverseTransformPoint(*w));
}

bool RectTransform::RectangleContainsScreenPoint(const RectTransform& rt, glm::vec2 screen,
                                                 const Camera* camera) {
  auto p = ScreenPointToLocalPointInRectangle(rt, screen, camera);
  // Both sides are in local space with the pivot at the origin. Edges count as inside, and a point
  // without a projection counts as outside.
  return p && rt.rect().Contains(*p);
}

}  // namespace engine
