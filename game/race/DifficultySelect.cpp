/*
 * Settles the difficulty and then starts the race, by one of two routes. In Cup mode the panel is
 * hidden and CupStart picks Hard after a real-time delay; otherwise a button calls Select, which
 * waits for the buttons to pop out. Both routes share the chosen flag and end in Finish, after the
 * difficulty has been stored.
 */
#include "game/race/DifficultySelect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/Button.h"
#include "game/core/TransitoryLevelData.h"
#include "game/race/HudMotion.h"
#include "game/race/RaceStart.h"
#include "game/results/RaceInfoData.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(DifficultySelect);

void DifficultySelect::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "transitoryLevelData", transitoryLevelData);
  engine::Field(v, "raceStart", raceStart);
  engine::Field(v, "raceInfo", raceInfo);
  engine::Field(v, "buttons", buttons);
  engine::Field(v, "difficultyButtons", difficultyButtons);
  engine::Field(v, "difficultyValues", difficultyValues);
}

void DifficultySelect::Awake() {
  wrapperTransform = transform()->Find("Wrapper");
}

void DifficultySelect::Start() {
  for (std::size_t i = 0; i < difficultyButtons.size(); ++i) {
    engine::GameObject* go = difficultyButtons[i];
    auto* btn = go != nullptr ? go->GetComponent<engine::Button>() : nullptr;
    if (btn == nullptr) continue;
    // Without a configured value the button's place decides: index 0 gives 1, index 2 gives 3.
    // Each handler keeps its own copy.
    const int value = i < difficultyValues.size() ? difficultyValues[i] : static_cast<int>(i) + 1;
    btn->onClick.Add(this, [this, value] { Select(value); });
  }
  const bool cup =
      transitoryLevelData != nullptr && transitoryLevelData->SelectedGameMode() == GameMode::Cup;
  if (cup) {
    if (wrapperTransform != nullptr) wrapperTransform->gameObject()->SetActive(false);
    StartCoroutine(CupStart());
    return;
  }
  if (wrapperTransform != nullptr) wrapperTransform->gameObject()->SetActive(true);
  if (buttons != nullptr) hud::PopIn(buttons->transform());
}

engine::Routine DifficultySelect::CupStart() {
  co_await engine::SecondsRealtime(kCupDelay);
  // Select may have been called during the wait, and then that choice stands.
  if (chosen) co_return;
  chosen = true;
  if (raceInfo != nullptr) raceInfo->SetDifficulty(Difficulty::Hard);
  Finish();
}

void DifficultySelect::Select(int difficulty) {
  // The cast below needs 1 to 3, so 0 or 4 becomes 1.
  if (difficulty < 1 || difficulty > 3) difficulty = 1;
  Select(static_cast<Difficulty>(difficulty));
}

void DifficultySelect::Select(Difficulty difficulty) {
  // One choice per race: a second tap while the buttons shrink away would build the racers twice.
  if (chosen) return;
  chosen = true;
  if (raceInfo != nullptr) raceInfo->SetDifficulty(difficulty);
  if (buttons == nullptr) {
    Finish();
    return;
  }
  hud::PopOut(buttons->transform(), false);
  StartCoroutine(FinishAfterPopOut());
}

engine::Routine DifficultySelect::FinishAfterPopOut() {
  co_await engine::Seconds(hud::kPopOutSeconds);
  Finish();
}

void DifficultySelect::Finish() {
  if (raceStart != nullptr) raceStart->StartRace();
  // Hidden only now, so the pop-out can be seen; this happens even without a raceStart.
  if (wrapperTransform != nullptr) wrapperTransform->gameObject()->SetActive(false);
}

}  // namespace zk
