/*
 * Connects a mode button to a scene change. The target scene alone decides the game mode, which is
 * stored before the load so that the next screen can already read it.
 */
#include "game/results/ModePanel.h"

#include "engine/render/Sprite.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameConfigData.h"
#include "game/core/PlayerData.h"
#include "game/core/TransitoryLevelData.h"
#include "game/localisation/TextElementLocaliser.h"
#include "game/scenes/SceneController.h"
#include "game/services/AnalyticsManager.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(ModePanel);

void ModePanel::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "tld", tld);
  engine::Field(v, "targetScene", targetScene);
  engine::Field(v, "playBtn", playBtn);
}

void ModePanel::Start() {
  // Added here and removed in OnDestroy with the same object and method, so the button does not
  // keep a handler to a destroyed panel.
  if (playBtn) playBtn->onClick.Add(this, &ModePanel::Play);
}

void ModePanel::OnDestroy() {
  if (playBtn) playBtn->onClick.Remove(this, &ModePanel::Play);
}

// The world and level screens both lead to a single race; a target other than these two or the cup
// screen leaves the stored mode unchanged. The record, analytics and scene controller are each
// optional, and without the controller no scene loads.
void ModePanel::Play() {
  if (tld != nullptr) {
    if (targetScene == SceneName::WorldSelect || targetScene == SceneName::LevelSelect)
      tld->SetSelectedGameMode(GameMode::SingleRace);
    else if (targetScene == SceneName::CupSelect)
      tld->SetSelectedGameMode(GameMode::Cup);
  }
  if (AnalyticsManager* analytics = AnalyticsManager::Instance())
    analytics->TrackModeInteraction("race mode selection", "", "modeselectevent");
  if (SceneController* scenes = SceneController::Instance()) scenes->LoadScene(targetScene, false);
}

}  // namespace zk
