#pragma once

#include <functional>
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {
class GameObject;
}

namespace zk {

// A thrown banana skin: flies in an arc to its target opponent in one second of real time (slow
// motion does not slow it), then rides on the target until the race controller removes it.
class HomingBananaSkin : public engine::Component {
 public:
  ENGINE_TYPE_NAME(HomingBananaSkin)

  using CallBack = std::function<void(int id, engine::GameObject* bananaRef)>;

  static constexpr float kArcHeight = 10.0f;

  void Init(glm::vec3 startPoint, engine::GameObject* target, CallBack callback, int enemyId);

  const std::string& State() const { return state; }
  float Progress() const { return progress; }
  glm::vec3 MidPoint() const { return midPoint; }
  int EnemyId() const { return enemyId; }

  void Update() override;

 private:
  glm::vec3 startPoint{0.0f};
  glm::vec3 midPoint{0.0f};
  engine::Ref<engine::GameObject> target;
  float progress = 0.0f;
  int enemyId = 0;
  std::string state = "follow";
  CallBack callback;
  bool initialised = false;
};

}  // namespace zk
