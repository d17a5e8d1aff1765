#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {
class Button;
class GameObject;
class SkeletonGraphic;
}  // namespace engine

namespace zk {

class AnimSpalshController;
class PlayerData;
class WelcomePanel;

// The title screen: the animated title in the player's language; on the first launch the
// language choice and the grown-ups' consent, for a returning player now and then the welcome
// reward; the start button leads to the garage.
class SplashScreenController : public engine::Component {
 public:
  ENGINE_TYPE_NAME(SplashScreenController)
  void Visit(engine::FieldVisitor& v) override;

  // The title skin for a language: "bg" and "cs" have none of their own.
  static std::string TitleSkinFor(const std::string& languageCode);
  static constexpr const char* kFallbackSkin = "en-gb";

  // Replays the title in that language.
  void PlayTitle(const std::string& languageCode);
  void HandleStart();

  PlayerData* playerData = nullptr;
  engine::SkeletonGraphic* titleAnim = nullptr;
  engine::GameObject* languageSelect = nullptr;  // "LanguageSelect"
  engine::GameObject* consentPanel = nullptr;    // "ConsentPanel"
  zk::WelcomePanel* welcomePanel = nullptr;      // "WelcomePanel"
  engine::Button* startButton = nullptr;
  engine::Button* privacyButton = nullptr;

  // The skin the title plays in (empty until played).
  const std::string& TitleSkin() const { return titleSkin_; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void HandleLanguageChanged(std::string code);
  void Subscribe();
  void Unsubscribe();

  std::string titleSkin_;
  engine::Ref<engine::Button> listenedStart_;
};

}  // namespace zk
