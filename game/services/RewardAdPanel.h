#pragma once

#include <functional>
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/serial/TypeRegistry.h"
#include "engine/tween/Tween.h"
#include "game/services/AdLocation.h"

namespace engine {
class Button;
class GameObject;
class Text;
class Image;
class Transform;
}  // namespace engine

namespace zk {

class PlayerData;

// The rewarded-ad offer: "watch a short video for coins?" When an offer is due (the player
// data's pacing counters) and an ad is ready, a panel slides in; yes plays the ad and pays
// `rewardAmount` coins once it was watched to the end, no (or an ad closed early) pays nothing.
// Either way the caller's flow continues through the callback once the panel has gone.
//
// From a screen's flow, one call does it all (the panel is made from its template and removed
// afterwards):   RewardAdPanel::Offer(AdLocation::Race, [this] { LoadNextScene(); });
class RewardAdPanel : public engine::Component {
 public:
  ENGINE_TYPE_NAME(RewardAdPanel)
  void Visit(engine::FieldVisitor& v) override;

  static constexpr float kDimAlpha = 0.57f;
  static constexpr float kFadeSeconds = 0.5f;
  static constexpr float kOpenSeconds = 1.0f;
  static constexpr float kCloseSeconds = 0.75f;
  static constexpr float kThanksSeconds = 2.0f;

  // Makes the panel from the "RewardAdPanel" template (on its own canvas, or under `parent`),
  // shows the offer if one is due and removes the panel before `then` runs. Without the
  // template, `then` runs at once. Returns the panel while it exists.
  static RewardAdPanel* Offer(AdLocation location, std::function<void()> then,
                              engine::GameObject* parent = nullptr);

  // Offers an ad if one is due and ready; otherwise runs `callback` at once.
  void Show(std::function<void()> callback);
  bool IsOpen() const { return open; }

  PlayerData* playerData = nullptr;
  int rewardAmount = 0;
  AdLocation adLocation = AdLocation::Make;
  engine::Image* image = nullptr;  // the dimming backdrop that fades in and out
  engine::GameObject* background = nullptr;
  engine::Transform* panel = nullptr;
  engine::GameObject* before = nullptr;
  engine::GameObject* after = nullptr;
  engine::Button* noBtn = nullptr;
  engine::Button* yesBtn = nullptr;
  engine::Text* amountText = nullptr;  // "+<rewardAmount>" on the offer and the thank-you
  engine::Text* thanksText = nullptr;
  glm::vec2 hiddenPoint{0.0f, -900.0f};
  glm::vec2 seenPoint{0.0f, 0.0f};
  std::function<void()> callback;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void ApplyLocation();
  void Open();
  void Watch();
  void Watched();
  void Cancelled();
  void Close();
  engine::Tween MovePanel(glm::vec2 to, float seconds);
  void MuteSound();
  void RestoreSound();
  bool OfferDue();
  bool AdReady() const;

  bool open = false;
  bool busy = false;  // an ad is playing or the panel is closing: taps are ignored
  bool muted = false;
  bool musicWasMuted = false;
  bool sfxWasMuted = false;
};

}  // namespace zk
