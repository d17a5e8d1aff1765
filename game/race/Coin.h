#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {
class GameObject;
class Renderer;
class Transform;
}  // namespace engine

namespace zk {

class RaceInfoData;

// A spinning coin. Touched by the player's vehicle it flies to the top of the screen and counts
// for the race. The flip reward's coins are the same component, pooled and reset between uses.
class Coin : public engine::Component {
 public:
  ENGINE_TYPE_NAME(Coin)
  void Visit(engine::FieldVisitor& v) override;

  RaceInfoData* raceInfo = nullptr;
  glm::vec3 rotateSpeed{200.0f, 200.0f, 0.0f};

  // Raised with the coin's object when its flight to the counter ends.
  engine::Event<engine::GameObject*> OnFadeOutComplete;

  void Disappear();
  void reset();

  // The coin's "_Alpha" material value; 1 without a coin renderer.
  float Alpha() const;
  void SetAlpha(float alpha);

  RaceInfoData* RaceInfo() const { return raceInfo; }
  engine::Transform* MeshTransform() const { return meshTransform; }
  bool IsSetup() const { return isSetup; }
  // Collected and not yet arrived: set from the moment of contact.
  bool IsFading() const { return isFading || shouldFade; }
  float EaseTime() const { return easeTime; }
  glm::vec3 TargetPosition() const { return targetPosition; }

  void OnEnable() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;

 private:
  void Setup();
  void registerCoin();

  engine::Transform* meshTransform = nullptr;
  engine::Renderer* coinRenderer = nullptr;
  engine::Renderer* outlineRenderer = nullptr;
  bool isSetup = false;
  bool shouldFade = false;
  bool isFading = false;
  bool collected = false;
  float easeTime = 0.0f;
  glm::vec3 targetPosition{0.0f};
  engine::Ref<engine::GameObject> player;
};

}  // namespace zk
