#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Color.h"
#include "engine/serial/TypeRegistry.h"
#include "engine/tween/Tween.h"
#include "game/workshop/Station.h"

namespace engine {
class Material;
}

namespace zk {

class VehicleBodyData;

// The first station: the bodies of the catalogue hang from arms in a carousel; the chosen one
// is lowered onto the platform. Locked bodies show which cups unlock them.
class BodyStation : public Station {
 public:
  ENGINE_TYPE_NAME(BodyStation)
  void Visit(engine::FieldVisitor& v) override;

  static constexpr float kShownY = 14.97f;
  static constexpr float kHiddenY = 38.0f;

  engine::Template* bodyItemTemplate = nullptr;
  glm::vec3 bodyArmOffset{0.1f, -9.5f, 0.0f};
  engine::Material* lockedVehicleMaterial = nullptr;
  engine::Color lockedTint{0.17f, 0.16f, 0.3f, 0.85f};
  VehicleBodyData* selectedPart = nullptr;

  void Activate(bool isForward) override;
  void Deactivate(bool isForward) override;
  void AssignPart();

  void OnMoveStart(int targetIndex, int currentIndex) override;
  void OnMoveEnd(int currentIndex) override;
  void OnCarouselIndexChange(int index, engine::GameObject* itemGO) override;

  VehicleBodyData* CentredBody() const;

 private:
  void Fill();
  void Enter();
  void CheckSelection();
  bool Choosable(const VehicleBodyData* body) const;
};

}  // namespace zk
