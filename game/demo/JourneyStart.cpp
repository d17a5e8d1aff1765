#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/demo/JourneyDirector.h"
#include "game/demo/JourneySteps.h"
#include "game/localisation/LanguageButton.h"
#include "game/localisation/LanguagePanel.h"
#include "game/scenes/SceneController.h"
#include "game/scenes/SplashScreenController.h"
#include "game/ui/ConsentPanel.h"
#include "game/ui/WelcomePanel.h"

namespace zk {

// The first screen the scripted player acts on. The logo, preloader and loading scenes lead on
// by themselves; on the title screen a new player picks a language (English unless told), agrees on
// the grown-ups' panel, a returning one takes the welcome coins, and both press start.
engine::Routine JourneyFirstScreen(JourneyDirector& director) {
  director.Say("start");
  auto* splash = engine::FindObjectOfType<SplashScreenController>();
  if (splash == nullptr || splash->startButton == nullptr) {
    director.Finish(false, "title: no start button");
    co_return;
  }
  if (auto* languages = engine::FindObjectOfType<LanguagePanel>()) {
    LanguageButton* pick = nullptr;
    for (LanguageButton* b : languages->languageButtons)
      if (b && b->languageCode == director.Language()) pick = b;
    if (pick == nullptr) {
      director.Finish(false, "title: no language " + director.Language());
      co_return;
    }
    co_await director.Tap(pick, "language " + director.Language());
    co_await director.Tap(static_cast<engine::Component*>(languages->continueBtn), "continue");
  }
  if (auto* consent = engine::FindObjectOfType<ConsentPanel>()) {
    co_await director.Wait(1.0f);  // the characters come in first
    co_await director.Tap(static_cast<engine::Component*>(consent->toggle), "agree");
    co_await director.Tap(static_cast<engine::Component*>(consent->enabledBtn), "continue");
  }
  if (auto* welcome = engine::FindObjectOfType<WelcomePanel>(); welcome && welcome->IsShowing()) {
    co_await director.Wait(1.0f);  // it slides in
    co_await director.Tap(static_cast<engine::Component*>(welcome->yesBtn), "welcome coins", 1.0f);
  }
  co_await director.Tap(static_cast<engine::Component*>(splash->startButton), "start");
  co_await engine::Until(
      [] { return !SceneController::exists() || SceneController::Instance()->IsLoading(); });
}

namespace {

engine::Routine TitleSteps(JourneyDirector& director, int) {
  co_await JourneyFirstScreen(director);
}

}  // namespace

ZK_JOURNEY_STEPS("1_SplashScene", &TitleSteps);

}  // namespace zk
