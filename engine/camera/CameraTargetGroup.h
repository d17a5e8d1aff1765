#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {

// Several transforms a camera can follow as one: their weighted centre, and bounds that
// include each member's radius. Members with weight 0 or that no longer exist are ignored.
// The group's own object moves to the centre every LateUpdate.
class CameraTargetGroup : public Component {
 public:
  ENGINE_TYPE_NAME(CameraTargetGroup)
  struct Target {
    Ref<Transform> target;
    float weight = 1.0f;
    float radius = 0.0f;
    void Visit(FieldVisitor& v);
  };

  void Visit(FieldVisitor& v) override;
  void LateUpdate() override;

  void AddMember(Transform* t, float weight, float radius);
  void RemoveMember(Transform* t);
  int FindMember(const Transform* t) const;  // -1 when absent
  bool IsEmpty() const;
  glm::vec3 Center() const;  // the object's own position when empty
  glm::vec3 BoundsMin() const;
  glm::vec3 BoundsMax() const;

  std::vector<Target> targets;
};

}  // namespace engine
