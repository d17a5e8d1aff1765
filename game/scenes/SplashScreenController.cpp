/*
 * Drives the title screen from the player's saved state. Awake plays the title in the saved
 * language, or opens the language choice when there is none, and then shows either the consent
 * panel or, if it is due, the welcome panel. A language change reported by the localiser replays
 * the title through PlayTitle, and the start button hands over to SceneController. The localiser
 * subscription follows enable and disable, while the button's lasts until destruction.
 */
#include "game/scenes/SplashScreenController.h"

#include <algorithm>
#include <cctype>

#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonData.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/GameObject.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/Button.h"
#include "game/core/PlayerData.h"
#include "game/localisation/Localiser.h"
#include "game/scenes/SceneController.h"
#include "game/services/AnalyticsManager.h"
#include "game/ui/WelcomePanel.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(SplashScreenController);

namespace {
// An empty string counts as blank too, since all_of is true for an empty range. The unsigned char
// matters: isspace is undefined for negative values, which the bytes of non-ASCII text can be.
bool Blank(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}
}  // namespace

void SplashScreenController::Visit(engine::FieldVisitor& v) {
  Field(v, "playerData", playerData);
  Field(v, "titleAnim", titleAnim);
  Field(v, "LanguageSelect", languageSelect);
  Field(v, "ConsentPanel", consentPanel);
  Field(v, "WelcomePanel", welcomePanel);
  Field(v, "startButton", startButton);
  Field(v, "privacyButton", privacyButton);
}

std::string SplashScreenController::TitleSkinFor(const std::string& languageCode) {
  if (languageCode == "bg" || languageCode == "cs" || Blank(languageCode)) return kFallbackSkin;
  return languageCode;
}

void SplashScreenController::Awake() {
  Subscribe();
  if (startButton) {
    startButton->onClick.Add(this, &SplashScreenController::HandleStart);
    listenedStart_ = startButton;
  }
  const std::string language = playerData ? playerData->SelectedLanguage() : std::string();
  // Without a languageSelect object a blank code goes to PlayTitle as it is, and TitleSkinFor
  // turns it into the fallback skin.
  if (Blank(language) && languageSelect) {
    languageSelect->SetActive(true);
    // The title waits behind the choice in the default language; the choice replays it.
    PlayTitle(kFallbackSkin);
  } else {
    PlayTitle(language);
  }
  if (!playerData) return;
  // Consent comes first: the welcome panel is considered only for a player who has already agreed,
  // so the two are not opened together here.
  if (!playerData->HasAgreedToTerms()) {
    if (consentPanel) consentPanel->SetActive(true);
  } else if (playerData->ShouldShowWelcomePanel()) {
    if (welcomePanel) welcomePanel->Show(nullptr);
  }
}

void SplashScreenController::OnEnable() {
  Subscribe();
}

void SplashScreenController::OnDisable() {
  Unsubscribe();
}

void SplashScreenController::OnDestroy() {
  Unsubscribe();
  // The button may go first when the scene is unloaded.
  if (listenedStart_) listenedStart_->onClick.Remove(this, &SplashScreenController::HandleStart);
}

void SplashScreenController::Subscribe() {
  Localiser* localiser = Localiser::Instance();
  if (!localiser) return;
  // Awake and OnEnable both come through here; removing first keeps it to one handler, so a
  // language change replays the title once.
  localiser->OnLanguageChanged.Remove(this, &SplashScreenController::HandleLanguageChanged);
  localiser->OnLanguageChanged.Add(this, &SplashScreenController::HandleLanguageChanged);
}

void SplashScreenController::Unsubscribe() {
  // Only while the localiser is still there: at quit it may be gone first.
  if (Localiser::exists() && !Localiser::Quitting())
    Localiser::Instance()->OnLanguageChanged.Remove(this,
                                                    &SplashScreenController::HandleLanguageChanged);
}

void SplashScreenController::HandleLanguageChanged(std::string code) {
  PlayTitle(code);
}

void SplashScreenController::PlayTitle(const std::string& languageCode) {
  if (!titleAnim) return;
  titleAnim->Initialize(true);
  std::string skin = TitleSkinFor(languageCode);
  const engine::SkeletonData* data = titleAnim->skeletonDataAsset();
  // The second fallback, for a language whose skin the skeleton lacks: "fr" passes TitleSkinFor
  // unchanged but becomes "en-gb" if no "fr" skin is found. Without skeleton data the name is used
  // unchecked.
  if (data && !data->FindSkin(skin)) skin = kFallbackSkin;
  titleAnim->SetSkin(skin);
  titleSkin_ = skin;
  if (engine::AnimationState* state = titleAnim->animationState()) {
    state->SetAnimation(0, "in", false);
    state->AddAnimation(0, "idle", true, 0.0f);
  }
}

void SplashScreenController::HandleStart() {
  if (AnalyticsManager* analytics = AnalyticsManager::Instance())
    analytics->TrackInteraction("splash start click", "", "", "splashstart");
  // LoadScene refuses while a change is running, so pressing start repeatedly still leads to one
  // change.
  if (SceneController* scenes = SceneController::Instance())
    scenes->LoadScene(SceneName::Garage, true, SceneName::Loading);
}

}  // namespace zk
