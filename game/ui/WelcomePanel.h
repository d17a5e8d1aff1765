#pragma once

#include <functional>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace zk {

class PlayerData;

// The coin reward a returning player gets now and then: the panel slides in over a darkened
// backdrop, the yes button books the coins, saves and slides it out again.
class WelcomePanel : public engine::Component {
 public:
  ENGINE_TYPE_NAME(WelcomePanel)
  void Visit(engine::FieldVisitor& v) override;

  static constexpr float kBackdropAlpha = 0.57f;
  static constexpr float kFadeSeconds = 0.5f;
  static constexpr float kSlideInSeconds = 1.0f;
  static constexpr float kSlideOutSeconds = 0.75f;

  void Show(std::function<void()> onHidden);
  void Hide();
  bool IsShowing() const { return isShowing; }

  PlayerData* playerData = nullptr;
  engine::RectTransform* panel = nullptr;
  engine::Image* backdrop = nullptr;
  engine::Text* rewardCoinsText = nullptr;
  int rewardSize = 10;
  engine::Button* yesBtn = nullptr;
  glm::vec2 hiddenPoint{0.0f, -900.0f};
  glm::vec2 seenPoint{0.0f, 0.0f};
  engine::Text* prompt = nullptr;
  // Shown instead of the prompt text in Arabic.
  engine::Image* promptImage = nullptr;

 private:
  void HandleYes();
  void Finish();

  std::function<void()> callback;
  bool isShowing = false;
  bool listening = false;
};

}  // namespace zk
