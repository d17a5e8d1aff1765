#pragma once

#include <functional>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {
class Image;
class Sprite;
}  // namespace engine

namespace zk {

// The animated hand that shows a child what to do: it slides in from below the screen and
// presses, holds or drags. It moves in screen coordinates and runs in real time, so it also
// plays while the game is paused. Every guide calls its onFinish exactly once, also when
// Finish() cuts it short.
class HandPrompt : public engine::Component {
 public:
  using Callback = std::function<void()>;
  ENGINE_TYPE_NAME(HandPrompt)
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;

  engine::Image* handImage = nullptr;
  engine::Sprite* handUp = nullptr;
  engine::Sprite* handDown = nullptr;
  engine::Image* draggedImage = nullptr;

  static constexpr float kMoveSeconds = 2.0f;
  static constexpr float kPressSeconds = 0.4f;
  static constexpr float kLongPressSeconds = 3.0f;
  static constexpr float kAfterPressSeconds = 0.25f;
  static constexpr float kFadeSeconds = 1.0f;
  static constexpr float kFinishFadeSeconds = 0.5f;
  static constexpr float kRaceWaitSeconds = 2.0f;
  static constexpr float kAboveTarget = 25.0f;

  // Race guides: press a button; tap or hold where the hand is.
  void GuideRacePressBtn(glm::vec3 position, Callback onFinish = {});
  void GuideRaceTap(Callback onFinish = {});
  void GuideRaceLongTap(Callback onFinish = {});
  // Scene guides are built from these.
  void GuidePress(glm::vec3 position, Callback onFinish = {});
  void GuideDrag(glm::vec3 start, glm::vec3 end, Callback onFinish = {});

  void Finish();
  void Reset(glm::vec3 start);
  void Reset();
  void MoveTo(glm::vec3 target, float duration, Callback callback);
  void HandPress(Callback callback);
  void LongPress(Callback callback);
  void MoveAndPress(glm::vec3 target, float duration, Callback onFinish);
  void DragBetween(glm::vec3 start, glm::vec3 end, float duration, Callback onFinish);
  void HandDown();
  void HandUp();
  void FadeHand(float seconds, Callback callback);
  void HideHand(Callback callback);
  void ShowHand();

  bool IsRunning() const { return isRunning; }
  // Half a screen below the bottom edge, in the middle: where every scene guide starts.
  glm::vec3 ScreenBottomCenter() const;

 private:
  void Press(float seconds, Callback callback);
  void After(float seconds, Callback callback);

  bool isRunning = false;
};

}  // namespace zk
