#pragma once

#include <functional>

#include <glm/vec2.hpp>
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

  // Menu guides: press a button; drag a picture of an item onto its place; drag without one.
  void GuideGarageMakeBtn(glm::vec3 p, Callback f = {}) { GuidePress(p, std::move(f)); }
  void GuideGarageRaceBtn(glm::vec3 p, Callback f = {}) { GuidePress(p, std::move(f)); }
  void GuideGarageArrow(glm::vec3 p, Callback f = {}) { GuidePress(p, std::move(f)); }
  void GuideGarageEditBtn(glm::vec3 p, Callback f = {}) { GuidePress(p, std::move(f)); }
  void GuideTeamSelectArrow(glm::vec3 p, Callback f = {}) { GuidePress(p, std::move(f)); }
  void GuideTeamSelectTick(glm::vec3 p, Callback f = {}) { GuidePress(p, std::move(f)); }
  void GuideMakeArrow(glm::vec3 p, Callback f = {}) { GuidePress(p, std::move(f)); }
  void GuideMakeTick(glm::vec3 p, Callback f = {}) { GuidePress(p, std::move(f)); }
  void GuideMakePaintSelect(glm::vec3 p, Callback f = {}) { GuidePress(p, std::move(f)); }
  void GuideHelmetTick(glm::vec3 p, Callback f = {}) { GuidePress(p, std::move(f)); }
  void GuideMakeWheelDrag(glm::vec3 a, glm::vec3 b, engine::Sprite* s, glm::vec2 size,
                          Callback f = {}) {
    GuidePictureDrag(a, b, s, size, std::move(f));
  }
  void GuideMakeStickerDrag(glm::vec3 a, glm::vec3 b, engine::Sprite* s, glm::vec2 size,
                            Callback f = {}) {
    GuidePictureDrag(a, b, s, size, std::move(f));
  }
  void GuideMakePartDrag(glm::vec3 a, glm::vec3 b, engine::Sprite* s, glm::vec2 size,
                         Callback f = {}) {
    GuidePictureDrag(a, b, s, size, std::move(f));
  }
  void GuideHelmetDrag(glm::vec3 a, glm::vec3 b, engine::Sprite* s, glm::vec2 size,
                       Callback f = {}) {
    GuidePictureDrag(a, b, s, size, std::move(f));
  }
  void GuideMakePaintPaint(glm::vec3 a, glm::vec3 b, Callback f = {}) {
    GuideDrag(a, b, std::move(f));
  }
  void GuidePictureDrag(glm::vec3 start, glm::vec3 end, engine::Sprite* picture, glm::vec2 size,
                        Callback onFinish = {});
  // As DragBetween, carrying the half-transparent picture at that size.
  void MoveAndDrag(glm::vec3 start, glm::vec3 end, float duration, engine::Sprite* picture,
                   glm::vec2 size, Callback onFinish);
  void StartDrag(engine::Sprite* picture, glm::vec2 size);
  void StopDrag();
  void FadeDrag(float seconds, Callback callback);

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
