/*
 * Shows one world in the carousel and turns a tap into a choice of that world. Setup fills the
 * picture, tint, padlock and click handler from the world's lock; Play records the world and then
 * asks for the level screen. The carousel's move callbacks switch the tap off during a move and
 * back on a short while after it ends, with respondTween holding that wait.
 */
#include "game/results/WorldSelectPanel.h"

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameConfigData.h"
#include "game/core/PlayerData.h"
#include "game/core/TransitoryLevelData.h"
#include "game/localisation/TextElementLocaliser.h"
#include "game/results/WorldData.h"
#include "game/scenes/SceneController.h"
#include "game/services/AnalyticsManager.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(WorldSelectPanel);

void WorldSelectPanel::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "transitoryLevelData", transitoryLevelData);
  engine::Field(v, "panelButton", panelButton);
  engine::Field(v, "panelImage", panelImage);
  engine::Field(v, "lockIcon", lockIcon);
  engine::Field(v, "worldData", worldData);
}

// Asks the world each time instead of keeping the answer, so taps and move callbacks follow the
// current lock. A panel without a world counts as closed.
bool WorldSelectPanel::Open() const {
  return worldData != nullptr && !worldData->Locked();
}

void WorldSelectPanel::Setup(WorldData* world) {
  worldData = world;
  const bool open = Open();
  if (panelImage != nullptr && world != nullptr) {
    panelImage->SetSprite(world->WorldSelectImage);
    panelImage->color = open ? engine::Color::white() : engine::Color(0.55f, 0.55f, 0.6f, 1.0f);
  }
  if (lockIcon != nullptr) lockIcon->SetActive(!open);
  if (panelButton) {
    panelButton->SetInteractable(open);
    // Pairs with the Remove in OnDestroy. Setup adds the handler on each call, so it is meant to
    // run once per panel.
    panelButton->onClick.Add(this, &WorldSelectPanel::Clicked);
  }
}

void WorldSelectPanel::Clicked() {
  if (Open()) Play();
}

void WorldSelectPanel::Play() {
  // The screen's play button comes here without passing through Clicked, so the lock is tested
  // again.
  if (!Open()) return;
  // The choice is stored before the load is requested, so it is in the hand-off record by the time
  // the level screen starts.
  if (transitoryLevelData != nullptr) transitoryLevelData->SetSelectedWorld(worldData);
  if (AnalyticsManager* analytics = AnalyticsManager::Instance())
    analytics->TrackWorldOrLevelSelection("world selection", true);
  if (SceneController* scenes = SceneController::Instance())
    scenes->LoadScene(SceneName::LevelSelect, false);
}

engine::GameObject* WorldSelectPanel::GO() {
  return gameObject();
}

engine::Transform* WorldSelectPanel::Transform() {
  return transform();
}

void WorldSelectPanel::OnMoveStart(int, int) {
  // Without this, the wait left from the previous stop could switch the tap back on in the middle
  // of the new move.
  respondTween.Kill();
  if (panelButton && Open()) panelButton->SetInteractable(false);
}

void WorldSelectPanel::OnMoveEnd(int) {
  respondTween.Kill();
  if (!Open()) return;
  // The delayed call holds a Ref and tests it, since the panel may be destroyed within the half
  // second.
  engine::Ref<WorldSelectPanel> self(this);
  respondTween = engine::Tweens::DelayedCall(
      kRespondAfter,
      [self] {
        if (self && self->panelButton) self->panelButton->SetInteractable(true);
      },
      true, gameObject());
}

void WorldSelectPanel::OnDestroy() {
  respondTween.Kill();
  if (panelButton) panelButton->onClick.Remove(this, &WorldSelectPanel::Clicked);
}

}  // namespace zk
