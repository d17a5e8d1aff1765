#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace engine {

// Position, rotation and scale in a parent/child hierarchy. A transform owns its children's
// game objects; sibling order is the order of that list.
class Transform : public Component {
 public:
  Transform() = default;
  ~Transform() override;
  const char* TypeName() const override { return "Transform"; }
  void Visit(FieldVisitor& visitor) override;

  glm::vec3 localPosition() const { return localPosition_; }
  void SetLocalPosition(const glm::vec3& p);
  glm::quat localRotation() const { return localRotation_; }
  void SetLocalRotation(const glm::quat& q);
  glm::vec3 localEulerAngles() const;  // degrees, each in [0, 360)
  void SetLocalEulerAngles(const glm::vec3& degrees);
  glm::vec3 localScale() const { return localScale_; }
  void SetLocalScale(const glm::vec3& s);

  glm::vec3 position() const;
  void SetPosition(const glm::vec3& p);
  glm::quat rotation() const;
  void SetRotation(const glm::quat& q);
  glm::vec3 eulerAngles() const;
  void SetEulerAngles(const glm::vec3& degrees);
  glm::vec3 lossyScale() const;
  // Both at once: one change (children and renderers are told once), the same values as
  // SetPosition then SetRotation.
  void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);
  void SetLocalPositionAndRotation(const glm::vec3& p, const glm::quat& q);
  // Puts back a local pose read from localPosition()/localRotation() exactly as it was (the
  // rotation is not normalised again).
  void RestoreLocalPose(const glm::vec3& p, const glm::quat& q);

  glm::vec3 right() const;
  glm::vec3 up() const;
  glm::vec3 forward() const;

  const glm::mat4& localToWorldMatrix() const;
  glm::mat4 worldToLocalMatrix() const;
  glm::vec3 TransformPoint(const glm::vec3& p) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
  glm::vec3 TransformDirection(const glm::vec3& d) const;
  glm::vec3 InverseTransformDirection(const glm::vec3& d) const;
  glm::vec3 TransformVector(const glm::vec3& v) const;
  void Translate(const glm::vec3& delta);      // in world space
  void Rotate(const glm::vec3& eulerDegrees);  // about local axes

  Transform* parent() const { return parent_; }
  // Moves this object under the new parent (nullptr: a root of its scene).
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform* root();
  bool IsChildOf(const Transform* other) const;
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  // A direct child by name, or a path of names separated by '/'.
  Transform* Find(std::string_view path) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling() { SetSiblingIndex(1 << 30); }

  // Incremented whenever the world matrix may have changed (renderers and physics read it).
  std::uint64_t changeStamp() const { return stamp_; }

 protected:
  // Called after this transform or an ancestor moved.
  virtual void OnTransformChanged() {}
  // Copies the spatial state and children from another transform (used to swap in a subclass).
  void TakeOver(Transform& other);

 private:
  friend class GameObject;
  friend class Scene;
  friend class Lifecycle;
  void MarkDirty();
  std::vector<std::unique_ptr<GameObject>>& siblings();

  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  Transform* parent_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  mutable glm::mat4 world_{1.0f};
  mutable bool dirty_ = true;
  std::uint64_t stamp_ = 0;
};

}  // namespace engine
