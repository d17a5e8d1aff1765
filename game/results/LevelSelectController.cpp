/*
 * Builds the level screen's panels and starts the chosen race. MakeEntries fills the levels list
 * in step with the panels it returns, and EntryLocked and PlayEntry use a panel's index to find
 * its level in that list. The transitory record carries data both ways: the world, the last
 * selection and a fresh unlock come in, and the chosen level and mode go out before the race scene
 * loads.
 */
#include "game/results/LevelSelectController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/serial/SceneFile.h"
#include "engine/serial/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameConfigData.h"
#include "game/core/PlayerData.h"
#include "game/core/TransitoryLevelData.h"
#include "game/localisation/TextElementLocaliser.h"
#include "game/results/CupStandings.h"
#include "game/results/LevelData.h"
#include "game/results/RacePanel.h"
#include "game/results/WorldData.h"
#include "game/scenes/SceneController.h"
#include "game/services/AnalyticsManager.h"
#include "game/ui/Carousel.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(LevelSelectController);

void LevelSelectController::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "transitoryLevelData", transitoryLevelData);
  engine::Field(v, "carousel", carousel);
  engine::Field(v, "levelSelectTemplate", levelSelectTemplate);
  engine::Field(v, "playBtnGO", playBtnGO);
  engine::Field(v, "playSprite", playSprite);
  engine::Field(v, "lockSprite", lockSprite);
  engine::Field(v, "racePanelThemes", racePanelThemes);
}

SelectScreenBase::Entries LevelSelectController::MakeEntries() {
  Entries out;
  if (transitoryLevelData == nullptr) return out;
  // Copied and then cleared in the shared record, so the same unlock is not announced again on the
  // next visit.
  justUnlockedLevel = transitoryLevelData->JustUnlockedLevel();
  transitoryLevelData->SetJustUnlockedLevel(nullptr);
  WorldData* world = transitoryLevelData->SelectedWorld();
  // Without a selected world, the selected level's own world is used.
  if (world == nullptr && transitoryLevelData->SelectedLevel() != nullptr)
    world = transitoryLevelData->SelectedLevel()->world;
  if (world == nullptr || levelSelectTemplate == nullptr) return out;
  int remembered = -1;
  for (LevelData* level : world->LevelData) {
    if (level == nullptr) continue;
    engine::GameObject* go = engine::Instantiate(levelSelectTemplate, carousel->transform());
    auto* panel = go != nullptr ? go->GetComponent<RacePanel>() : nullptr;
    // A template without a RacePanel is destroyed and its level left out, which keeps levels and
    // panels the same length and in the same order.
    if (panel == nullptr) {
      if (go != nullptr) engine::Destroy(go);
      continue;
    }
    // The index this level is about to get in levels. It counts the panels made, not the world's
    // entries, so skipped levels leave no gaps.
    const int i = static_cast<int>(levels.size());
    if (!racePanelThemes.empty())
      panel->Setup(level, racePanelThemes[static_cast<std::size_t>(i) % racePanelThemes.size()]);
    else
      panel->Setup(level, RacePanelTheme{});
    if (level == justUnlockedLevel) out.justUnlocked = i;
    if (level == transitoryLevelData->SelectedLevel()) remembered = i;
    levels.push_back(level);
    out.panels.push_back(go);
  }
  // A fresh unlock wins over the previous choice: unlocked at 2 and remembered at 0 opens on 2.
  // With neither, start is -1.
  out.start = out.justUnlocked >= 0 ? out.justUnlocked : remembered;
  return out;
}

// An index outside the list counts as locked. The entries themselves need no null test, because
// MakeEntries skips null levels.
bool LevelSelectController::EntryLocked(int index) const {
  return index < 0 || index >= static_cast<int>(levels.size()) || levels[index]->IsLocked();
}

// The index must be valid for levels, as it is not checked here. The mode, the level and the
// cleared standings are in place before the scene load is requested.
void LevelSelectController::PlayEntry(int index) {
  if (transitoryLevelData == nullptr) return;
  LevelData* level = levels[static_cast<std::size_t>(index)];
  transitoryLevelData->SetSelectedGameMode(GameMode::SingleRace);
  transitoryLevelData->SetIsTutorialRace(false);
  transitoryLevelData->SetSelectedLevel(level);
  // A single race must not carry on with the results of an earlier cup.
  if (zk::CupStandings* standings = transitoryLevelData->CupStandings()) standings->ClearAll();
  if (AnalyticsManager* analytics = AnalyticsManager::Instance())
    analytics->TrackWorldOrLevelSelection("level selection", false);
  if (SceneController* scenes = SceneController::Instance())
    scenes->LoadScene(SceneName::Race, true, SceneName::Loading);
}

}  // namespace zk
