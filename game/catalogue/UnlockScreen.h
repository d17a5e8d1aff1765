#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/serial/TypeRegistry.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Sprite;
}  // namespace engine

namespace zk {

class PlayerData;

// Plays the queued unlock notifications (a new body, world or cup) one after another with a
// trophy sound, newest first, and waits for the continue button. Every subscriber is dropped
// when the screen closes, so callers subscribe again before each Show.
class UnlockScreen : public engine::Component {
 public:
  ENGINE_TYPE_NAME(UnlockScreen)
  void Visit(engine::FieldVisitor& v) override;

  static constexpr float kFirstAt = 0.5f;
  static constexpr float kEvery = 3.25f;
  static constexpr float kHideAfter = 3.0f;
  static constexpr float kContinueAfter = 3.3f;

  engine::Event<> OnUnlockStart;
  engine::Event<> OnComplete;

  PlayerData* playerData = nullptr;
  engine::GameObject* panel = nullptr;
  engine::Image* vehicleImage = nullptr;
  engine::Image* cupImage = nullptr;
  engine::GameObject* worldHolder = nullptr;
  engine::Image* worldImage = nullptr;
  engine::Ref<engine::Button> continueBtn;
  std::vector<engine::Sprite*> bodySprites;
  std::vector<engine::Sprite*> worldImages;
  std::vector<engine::Sprite*> cupSprites;

  void Show();
  void Hide();
  void HideInstant();
  bool Showing() const { return showing; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Close();
  void StopAnimations();
  engine::Sequence unlockSequence;
  engine::Tween panelTween;
  engine::Tween continueTween;
  bool showing = false;
};

}  // namespace zk
