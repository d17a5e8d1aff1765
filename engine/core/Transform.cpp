/*
 * Places objects in a tree: each transform stores its position, rotation and scale relative to its
 * parent and derives world values by going up the parent chain. Changes to the local pose go
 * through MarkDirty, which invalidates the cached world matrix of the whole subtree; the matrix is
 * rebuilt when next read. World setters convert into the parent's space and store local values. A
 * parent owns its child objects and a scene owns its roots, so reparenting also moves ownership.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Mathf.h"
#include "engine/core/Scene.h"
#include "engine/serial/FieldVisitor.h"

namespace engine {

namespace {
glm::quat FromEuler(const glm::vec3& deg) {
  // Z first, then X, then Y, as the editor conventions of 3D engines apply them.
  const glm::vec3 r = glm::radians(deg);
  // A quaternion product applies its rightmost factor first, hence the reversed order.
  return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
         glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

float Wrap360(float d) {
  d = std::fmod(d, 360.0f);
  if (d < 0) d += 360.0f;
  // Adding 360 to a tiny negative angle can round to 360 itself, so values this close to a full
  // turn become 0. An angle of -90 becomes 270.
  if (d >= 360.0f - 1e-4f) d = 0.0f;
  return d;
}

// Extracts in Y, X, Z order, the counterpart of FromEuler, so the angles rebuild the same
// rotation. They may differ from the angles once set, since several triples describe one rotation.
glm::vec3 ToEuler(const glm::quat& q) {
  float y = 0, x = 0, z = 0;
  glm::extractEulerAngleYXZ(glm::mat4_cast(q), y, x, z);
  return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}
}  // namespace

Transform::~Transform() = default;

void Transform::Visit(FieldVisitor& v) {
  Field(v, "position", localPosition_);
  // A single number is read as a turn about Z in degrees, the short form for 2D; otherwise three
  // Euler angles are used.
  if (v.IsReading() && v.Peek("rotation") == ValueKind::Number) {
    float z = 0;
    Field(v, "rotation", z);
    localRotation_ = FromEuler({0, 0, z});
  } else {
    glm::vec3 e = localEulerAngles();
    Field(v, "rotation", e);
    // Only when reading: writing must not push the stored rotation through the Euler conversion
    // and change it by rounding.
    if (v.IsReading()) localRotation_ = FromEuler(e);
  }
  Field(v, "scale", localScale_);
  if (v.IsReading()) MarkDirty();
}

// Visits the whole subtree even where it is already dirty, so the stamp and the change callback
// reach every descendant on every change. The cost grows with the size of the subtree.
void Transform::MarkDirty() {
  dirty_ = true;
  ++stamp_;
  OnTransformChanged();
  for (auto& child : children_) child->transform()->MarkDirty();
}

void Transform::SetLocalPosition(const glm::vec3& p) {
  localPosition_ = p;
  MarkDirty();
}
void Transform::SetLocalRotation(const glm::quat& q) {
  localRotation_ = glm::normalize(q);
  MarkDirty();
}
glm::vec3 Transform::localEulerAngles() const {
  return ToEuler(localRotation_);
}
void Transform::SetLocalEulerAngles(const glm::vec3& d) {
  SetLocalRotation(FromEuler(d));
}
void Transform::SetLocalScale(const glm::vec3& s) {
  localScale_ = s;
  MarkDirty();
}

const glm::mat4& Transform::localToWorldMatrix() const {
  if (dirty_) {
    // Scale applies first, then rotation, then translation: with scale 2, no rotation and position
    // (5, 0, 0), the local point (1, 0, 0) lands on (7, 0, 0). Asking the parent for its matrix
    // refreshes any dirty ancestors on the way.
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) *
                      glm::mat4_cast(localRotation_) * glm::scale(glm::mat4(1.0f), localScale_);
    world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
    dirty_ = false;
  }
  return world_;
}

glm::mat4 Transform::worldToLocalMatrix() const {
  return glm::inverse(localToWorldMatrix());
}

glm::vec3 Transform::position() const {
  return glm::vec3(localToWorldMatrix()[3]);
}

void Transform::SetPosition(const glm::vec3& p) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

// Multiplies the rotations along the chain instead of taking them from the world matrix, where
// uneven scale could mix in shear.
glm::quat Transform::rotation() const {
  return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(const glm::quat& q) {
  SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

// Converts both values before one MarkDirty, so the subtree is walked once instead of twice.
void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
  MarkDirty();
}

void Transform::SetLocalPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
  localPosition_ = p;
  localRotation_ = glm::normalize(q);
  MarkDirty();
}

// Stores the rotation without normalizing it, so a saved pose comes back bit for bit.
void Transform::RestoreLocalPose(const glm::vec3& p, const glm::quat& q) {
  localPosition_ = p;
  localRotation_ = q;
  MarkDirty();
}

glm::vec3 Transform::eulerAngles() const {
  return ToEuler(rotation());
}
void Transform::SetEulerAngles(const glm::vec3& d) {
  SetRotation(FromEuler(d));
}

// Multiplies the scales per axis and ignores rotation, so it is only approximate for a rotated
// child under an unevenly scaled parent.
glm::vec3 Transform::lossyScale() const {
  return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

glm::vec3 Transform::right() const {
  return rotation() * glm::vec3(1, 0, 0);
}
glm::vec3 Transform::up() const {
  return rotation() * glm::vec3(0, 1, 0);
}
glm::vec3 Transform::forward() const {
  return rotation() * glm::vec3(0, 0, 1);
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
  return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
  return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1.0f));
}
// Uses rotation alone, so the length of the direction is kept; TransformVector also applies scale.
glm::vec3 Transform::TransformDirection(const glm::vec3& d) const {
  return rotation() * d;
}
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const {
  return glm::inverse(rotation()) * d;
}
glm::vec3 Transform::TransformVector(const glm::vec3& v) const {
  // With w = 0 the translation drops out.
  return glm::vec3(localToWorldMatrix() * glm::vec4(v, 0.0f));
}

void Transform::Translate(const glm::vec3& delta) {
  SetPosition(position() + delta);
}

void Transform::Rotate(const glm::vec3& eulerDegrees) {
  // Multiplying on the right turns the object about its own axes, not its parent's.
  SetLocalRotation(localRotation_ * FromEuler(eulerDegrees));
}

// The list that owns this object. The answer follows parent_, so the same call names another list
// once parent_ has changed.
std::vector<std::unique_ptr<GameObject>>& Transform::siblings() {
  return parent_ ? parent_->children_ : gameObject()->scene()->roots_;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_ || newParent == this) return;
  if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
  // The world pose must be taken before parent_ changes, as all three values are derived through
  // the old parent.
  const glm::vec3 worldPos = position();
  const glm::quat worldRot = rotation();
  const glm::vec3 worldScale = lossyScale();
  const bool wasActive = gameObject()->activeInHierarchy();

  // Fetched while parent_ still names the old parent; the siblings() call further down yields the
  // new list, where the object goes last.
  auto& from = siblings();
  std::unique_ptr<GameObject> owned;
  for (auto it = from.begin(); it != from.end(); ++it) {
    if (it->get() == gameObject()) {
      owned = std::move(*it);
      from.erase(it);
      break;
    }
  }
  parent_ = newParent;
  // Without a new parent, the object becomes a root of the scene it is already in.
  Scene* scene = newParent ? newParent->gameObject()->scene() : gameObject()->scene();
  gameObject()->SetSceneRecursive(scene);
  siblings().push_back(std::move(owned));

  if (worldPositionStays) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(worldPos) : worldPos;
    localRotation_ = parent_ ? glm::inverse(parent_->rotation()) * worldRot : worldRot;
    const glm::vec3 ps = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
    // Divides out the parent's scale: world scale 6 under a parent scale of 2 gives local 3. On an
    // axis where the parent's scale is 0 the world value is kept, which avoids dividing by zero.
    localScale_ = {ps.x != 0 ? worldScale.x / ps.x : worldScale.x,
                   ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                   ps.z != 0 ? worldScale.z / ps.z : worldScale.z};
  }
  MarkDirty();

  const bool nowActive = gameObject()->activeInHierarchy();
  // Moving under an inactive parent, or out from under one, can change the effective active state.
  // The hooks run only on such a change, after the tree and pose are final.
  if (wasActive != nowActive && !Lifecycle::suspended()) {
    if (nowActive) {
      Lifecycle::ActivateTree(gameObject());
    } else {
      Lifecycle::DeactivateTree(gameObject());
    }
  }
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t != nullptr; t = t->parent_)
    if (t == other) return true;
  return false;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<std::size_t>(index)]->transform();
}

// Goes down one name per path part and takes the first child that matches, without trying later
// siblings of the same name. "a/b" finds b under a; an empty path returns this transform, and a
// trailing slash has no effect.
Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (auto& child : current->children_)
      if (child->name() == part) {
        next = child->transform();
        break;
      }
    if (!next) return nullptr;
    current = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(current);
}

int Transform::GetSiblingIndex() const {
  auto& list = const_cast<Transform*>(this)->siblings();
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == gameObject()) return static_cast<int>(i);
  return -1;
}

void Transform::SetSiblingIndex(int index) {
  auto& list = siblings();
  const int current = GetSiblingIndex();
  if (current < 0) return;
  // The index is the final position, after removal: moving A to 2 in A, B, C, D first leaves B, C,
  // D and then gives B, C, A, D. Values out of range go to the nearest end.
  index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  if (index == current) return;
  auto owned = std::move(list[static_cast<std::size_t>(current)]);
  list.erase(list.begin() + current);
  list.insert(list.begin() + index, std::move(owned));
  // Marks the parent's whole subtree, so the new order is reported as a change; reordering scene
  // roots marks nothing.
  if (parent_) parent_->MarkDirty();
}

void Transform::TakeOver(Transform& other) {
  localPosition_ = other.localPosition_;
  localRotation_ = other.localRotation_;
  localScale_ = other.localScale_;
  children_ = std::move(other.children_);
}

}  // namespace engine
