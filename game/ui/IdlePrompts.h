#pragma once

#include <functional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Image;
class Sprite;
}  // namespace engine

namespace zk {

class HandPrompt;

// A menu scene's hints for an idle player: while the idle timer says the player is idle, the
// scene's subclass picks what to show next and plays it with the hand, one hint after another.
class IdlePrompts : public engine::Component {
 public:
  void Visit(engine::FieldVisitor& v) override;

  HandPrompt* handPrompt = nullptr;
  bool isIdle = false;
  bool idleInProgress = false;

  virtual void OnIdleStart();
  virtual void OnIdleEnd();
  // Starts the next hint, or leaves idleInProgress false when there is nothing to show.
  virtual void RunIdle() = 0;

  // Set, active and not scaled to nothing.
  static bool Visible(const engine::Component* button);
  // Where a control's middle is on the screen (the hand's space).
  static glm::vec3 ScreenPoint(const engine::Component* control);
  // Screen point of a world position through the main camera.
  static glm::vec3 ScreenOfWorld(glm::vec3 world);

 protected:
  virtual void OnAwake() {}
  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;
  // Plays a press on `control`, marking a hint in progress until the hand is done.
  void Press(void (HandPrompt::*guide)(glm::vec3, std::function<void()>), glm::vec3 at);
  void Drag(void (HandPrompt::*guide)(glm::vec3, glm::vec3, engine::Sprite*, glm::vec2,
                                      std::function<void()>),
            glm::vec3 from, glm::vec3 to, engine::Sprite* picture, glm::vec2 size);
  std::function<void()> Done();

 private:
  void Subscribe();
  bool subscribed = false;
};

}  // namespace zk
