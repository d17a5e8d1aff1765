/*
 * Shows the outcome of a single race and carries the player's choice on to the next scene. Show
 * stores the result and Fill writes it to the widgets shortly afterwards; from then on one button
 * press is accepted. That press sets off a chain in which each step starts the next: the front
 * panel shrinks, the unlock screen runs, the reward ad is offered, and NextScene picks the scene
 * to load. The choice waits in pending until that last step. Tweens and callbacks check a Ref to
 * the panel, as it may be destroyed on the way.
 */
#include "game/results/ResultsPanel.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/catalogue/UnlockScreen.h"
#include "game/core/GameConfigData.h"
#include "game/core/PlayerData.h"
#include "game/core/TransitoryLevelData.h"
#include "game/race/RaceAnimController.h"
#include "game/results/LevelData.h"
#include "game/results/RaceInfoData.h"
#include "game/scenes/SceneController.h"
#include "game/services/AdLocation.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/RewardAdPanel.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(ResultsPanel);

void ResultsPanel::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "transLevelData", transLevelData);
  engine::Field(v, "raceInfo", raceInfo);
  engine::Field(v, "playerData", playerData);
  engine::Field(v, "unlockScreen", unlockScreen);
  engine::Field(v, "raceAnimController", raceAnimController);
  engine::Field(v, "wrapperTransform", wrapperTransform);
  engine::Field(v, "bg", bg);
  engine::Field(v, "fg", fg);
  engine::Field(v, "postionText", postionText);
  engine::Field(v, "timeText", timeText);
  engine::Field(v, "coinsText", coinsText);
  engine::Field(v, "timeRecord", timeRecord);
  engine::Field(v, "coinsRecord", coinsRecord);
  engine::Field(v, "postionTextRTL", postionTextRTL);
  engine::Field(v, "timeTextRTL", timeTextRTL);
  engine::Field(v, "coinsTextRTL", coinsTextRTL);
  engine::Field(v, "timeRecordRTL", timeRecordRTL);
  engine::Field(v, "coinsRecordRTL", coinsRecordRTL);
  engine::Field(v, "starsImage", starsImage);
  engine::Field(v, "noStars", noStars);
  engine::Field(v, "oneStars", oneStars);
  engine::Field(v, "twoStars", twoStars);
  engine::Field(v, "threeStars", threeStars);
  engine::Field(v, "levelsBtn", levelsBtn);
  engine::Field(v, "replayBtn", replayBtn);
  engine::Field(v, "continueBtn", continueBtn);
}

void ResultsPanel::Awake() {
  // Only the wrapper is hidden; Fill turns it on again once there is something to show.
  if (wrapperTransform != nullptr) wrapperTransform->SetActive(false);
  if (replayBtn) replayBtn->onClick.Add(this, &ResultsPanel::PressReplay);
  if (continueBtn) continueBtn->onClick.Add(this, &ResultsPanel::PressContinue);
  if (levelsBtn) levelsBtn->onClick.Add(this, &ResultsPanel::PressLevels);
}

void ResultsPanel::OnDestroy() {
  // Stops the pending animation and delay, and takes the handlers off the buttons, before the
  // panel goes away.
  fgTween.Kill();
  delay.Kill();
  if (replayBtn) replayBtn->onClick.Remove(this, &ResultsPanel::PressReplay);
  if (continueBtn) continueBtn->onClick.Remove(this, &ResultsPanel::PressContinue);
  if (levelsBtn) levelsBtn->onClick.Remove(this, &ResultsPanel::PressLevels);
}

void ResultsPanel::Show(const NewRecord& records, const RaceResult& playerResult) {
  // Both arguments are copied because Fill reads them later, when the caller's objects may no
  // longer exist.
  newRecords = records;
  results = playerResult;
  // Lets a panel that is shown again accept a new press.
  pressed = false;
  if (engine::AudioClip* music = SoundManager::GetSoundFromID("results"))
    SoundManager::PlaySound(music, true);
  engine::Ref<ResultsPanel> self(this);
  // A second Show within the delay replaces the first, so Fill runs once with the latest result.
  delay.Kill();
  delay = engine::Tweens::DelayedCall(
      0.1f,
      [self] {
        if (self) self->Fill();
      },
      true, gameObject());
}

void ResultsPanel::Fill() {
  // From here on Press is accepted; before this the widgets do not show the result yet.
  showing = true;
  if (AnalyticsManager* analytics = AnalyticsManager::Instance())
    analytics->UpdateCurrentScene(SceneName::Race, "race:results");
  if (starsImage != nullptr) {
    engine::Sprite* stars[] = {noStars, oneStars, twoStars, threeStars};
    // Keeps the index within the four sprites: a count of 5 shows three stars, -1 shows none.
    const int n = results.StarCount < 0 ? 0 : (results.StarCount > 3 ? 3 : results.StarCount);
    starsImage->SetSprite(stars[n]);
  }
  if (wrapperTransform != nullptr) wrapperTransform->SetActive(true);
  // Each value has a left-to-right and an RTL widget. Both are filled alike, whichever one is in
  // use.
  for (engine::GameObject* badge : {coinsRecord, coinsRecordRTL})
    if (badge != nullptr) badge->SetActive(newRecords.CoinsCollected);
  for (engine::GameObject* badge : {timeRecord, timeRecordRTL})
    if (badge != nullptr) badge->SetActive(newRecords.FastestTime);
  if (fg != nullptr) {
    fg->SetActive(true);
    // Starts the panel at 0.8 so that it springs up to full size; the tween is unscaled and so
    // plays even if game time has stopped.
    fg->transform()->SetLocalScale(glm::vec3(0.8f));
    fgTween = engine::Tweens::Scale(fg->transform(), 1.0f, 1.2f)
                  .SetEase(engine::Ease::OutElastic)
                  .SetUnscaled()
                  .SetTarget(gameObject());
  }
  const std::string time = std::to_string(
      static_cast<long long>(std::nearbyint(static_cast<double>(results.FastestTime))));
  for (engine::Text* t : {timeText, timeTextRTL})
    if (t != nullptr) t->SetText(time);
  for (engine::Text* t : {postionText, postionTextRTL})
    if (t != nullptr) t->SetText(std::to_string(results.HighestPosition));
  // Positions count from 1, so the argument is false for the winner and true for everyone else.
  if (raceAnimController != nullptr) raceAnimController->Show(results.HighestPosition != 1);
  if (bg != nullptr) bg->SetActive(true);
  for (engine::Text* t : {coinsText, coinsTextRTL})
    if (t != nullptr) t->SetText(std::to_string(results.CoinsCollected));
}

void ResultsPanel::Hide() {
  showing = false;
  if (wrapperTransform != nullptr) wrapperTransform->SetActive(false);
}

// Takes the first press after Fill and ignores the rest until Show is called again, so two quick
// taps cannot start the chain twice or change the choice.
void ResultsPanel::Press(Choice choice) {
  if (!showing || pressed) return;
  pressed = true;
  pending = choice;
  if (choice == Choice::Replay)
    if (AnalyticsManager* analytics = AnalyticsManager::Instance())
      analytics->TrackRaceInteraction("game replay", "gamereplay");
  engine::Ref<ResultsPanel> self(this);
  auto showUnlocks = [self] {
    if (!self) return;
    if (self->unlockScreen == nullptr) {
      self->AfterUnlocks();
      return;
    }
    // Added before Show, so that a completion during Show would not be missed.
    self->unlockScreen->OnComplete.Add(self.get(), [self] {
      if (self) self->AfterUnlocks();
    });
    self->unlockScreen->Show();
  };
  // Ends the spring-up first; otherwise two tweens would set the same scale when the player
  // presses early.
  fgTween.Kill();
  // With no front panel there is no shrink to wait for, so the next step is started directly.
  if (fg == nullptr) {
    showUnlocks();
    return;
  }
  fgTween = engine::Tweens::Scale(fg->transform(), 0.0f, 0.2f)
                .SetEase(engine::Ease::InQuad)
                .SetUnscaled()
                .SetTarget(gameObject())
                .OnComplete(showUnlocks);
}

void ResultsPanel::AfterUnlocks() {
  if (raceAnimController != nullptr) raceAnimController->Hide();
  engine::Ref<ResultsPanel> self(this);
  // The same tween member served Show, so an earlier delay is ended before the new one is stored.
  delay.Kill();
  delay = engine::Tweens::DelayedCall(
      1.0f,
      [self] {
        if (!self) return;
        RewardAdPanel::Offer(AdLocation::Race, [self] {
          if (!self || self->transLevelData == nullptr) return;
          // Worked out only once the offer calls back, because NextScene also changes the level
          // data and should run once per choice.
          const SceneName next = NextScene(self->pending, *self->transLevelData, self->playerData);
          if (SceneController* scenes = SceneController::Instance())
            scenes->LoadScene(next, true, SceneName::Loading);
        });
      },
      true, gameObject());
}

// Picks the scene for a choice and updates tld to match: it may clear the tutorial flag or select
// the next level. Replay touches neither, so a replayed tutorial is still a tutorial.
SceneName ResultsPanel::NextScene(Choice choice, TransitoryLevelData& tld,
                                  const PlayerData* player) {
  switch (choice) {
    case Choice::Replay:
      return SceneName::Race;
    case Choice::Levels: {
      // Read before it is cleared, since the return below depends on the old value.
      const bool tutorial = tld.IsTutorialRace();
      tld.SetIsTutorialRace(false);
      return tutorial ? SceneName::ModeSelect : SceneName::WorldSelect;
    }
    case Choice::Continue:
      break;
  }
  if (tld.IsTutorialRace()) {
    tld.SetIsTutorialRace(false);
    return SceneName::ModeSelect;
  }
  const zk::GameConfigData* config = player != nullptr ? player->GameConfigData() : nullptr;
  if (config == nullptr || tld.SelectedLevel() == nullptr) return SceneName::Garage;
  const auto& order = config->SingleRaceUnlockOrder();
  // Written as i + 1 < size so that an empty list does not wrap around below zero. The last level
  // is never matched, as it has no successor, and falls through to the garage.
  for (std::size_t i = 0; i + 1 < order.size(); ++i) {
    if (order[i] != tld.SelectedLevel()) continue;
    LevelData* next = order[i + 1];
    // A null entry yields a temporary empty string, which this reference keeps alive, so the name
    // can be tested below in both cases.
    const std::string& name = next != nullptr ? next->LevelName() : std::string();
    // A next level whose name ends in 1 leads to the garage and leaves the selection alone. If the
    // names end in 3, 4 and 1, finishing the first selects the second and opens the level screen,
    // while finishing the second goes to the garage.
    if (next == nullptr || name.empty() || name.back() == '1') return SceneName::Garage;
    tld.SetSelectedLevel(next);
    return SceneName::LevelSelect;
  }
  return SceneName::Garage;
}

}  // namespace zk
