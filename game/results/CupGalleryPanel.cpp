/*
 * Opens, fills and closes the gallery as a layer above the screen that called it. Show blocks the
 * touch controls, sets up the team's characters, clears the vehicle's new-win mark and rebuilds
 * the carousel, while Hide gives input back and switches the layer off. isShowing keeps the two
 * touch-control calls paired even when Show or Hide is called twice in a row. Scene references are
 * tested before use, so a panel with some of them unset still opens and closes.
 */
#include "game/results/CupGalleryPanel.h"

#include <vector>

#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/GameObject.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/serial/SceneFile.h"
#include "engine/serial/Template.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/catalogue/MakeData.h"
#include "game/core/DataManager.h"
#include "game/core/GameConfigData.h"
#include "game/core/PlayerData.h"
#include "game/results/CupData.h"
#include "game/results/CupGalleryItem.h"
#include "game/scenes/SceneName.h"
#include "game/services/AnalyticsManager.h"
#include "game/ui/Carousel.h"
#include "game/ui/UIEvents.h"
#include "game/vehicle/VehicleData.h"
#include "game/workshop/Team.h"
#include "game/workshop/TeamMenuData.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(CupGalleryPanel);

void CupGalleryPanel::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "UIEvents", uiEvents);
  engine::Field(v, "playerData", playerData);
  engine::Field(v, "makeData", makeData);
  engine::Field(v, "gameConfigData", gameConfigData);
  engine::Field(v, "cover", cover);
  engine::Field(v, "panel", panel);
  engine::Field(v, "charLeft", charLeft);
  engine::Field(v, "charRight", charRight);
  engine::Field(v, "cupCarousel", cupCarousel);
  engine::Field(v, "closeBtn", closeBtn);
  engine::Field(v, "cupGalleryItemTemplate", cupGalleryItemTemplate);
}

void CupGalleryPanel::Awake() {
  isShowing = false;
  if (cover != nullptr) cover->SetActive(false);
  if (panel != nullptr) panel->gameObject()->SetActive(false);
}

void CupGalleryPanel::OnDestroy() {
  // The tween acts on the panel's transform rather than on this component, so it is stopped
  // explicitly.
  if (panel != nullptr) engine::Tweens::Kill(panel);
  if (closeBtn != nullptr) closeBtn->onClick.Remove(this, &CupGalleryPanel::Hide);
}

void CupGalleryPanel::Show(VehicleData* vehicle) {
  if (panel != nullptr) engine::Tweens::Kill(panel);
  if (closeBtn != nullptr) {
    // Show may be called again while the panel is open; removing first leaves exactly one handler.
    closeBtn->onClick.Remove(this, &CupGalleryPanel::Hide);
    closeBtn->onClick.Add(this, &CupGalleryPanel::Hide);
  }
  // Touch controls are switched off once per opening, so one close gives them back.
  if (!isShowing && uiEvents != nullptr) uiEvents->DisableTouchControl();
  isShowing = true;
  shownVehicleData = vehicle;
  ShowTeam(vehicle);
  if (cover != nullptr) cover->SetActive(true);
  if (panel != nullptr) panel->gameObject()->SetActive(true);
  MarkViewed(vehicle);
  Fill(vehicle);
  if (panel != nullptr) {
    // Starts at 80 percent and springs to full size over 1.2 seconds, overshooting a little before
    // it settles.
    panel->SetLocalScale(glm::vec3(0.8f));
    engine::Tweens::Scale(panel, 1.0f, 1.2f).SetEase(engine::Ease::OutElastic).SetUnscaled();
  }
  if (AnalyticsManager* a = AnalyticsManager::Instance())
    a->UpdateCurrentScene("cups", "cups:gallery");
}

void CupGalleryPanel::ShowTeam(const VehicleData* vehicle) {
  // Any missing link, from the make data to the vehicle's team, yields null, and both characters
  // are then hidden.
  TeamMenuData* team = makeData != nullptr && vehicle != nullptr && vehicle->team != nullptr
                           ? makeData->GetTeamMenuDataById(vehicle->team->Id())
                           : nullptr;
  auto idle = [](engine::SkeletonGraphic* g, engine::SkeletonData* data) {
    if (g == nullptr) return;
    // A character without data is switched off so that one from an earlier vehicle does not stay
    // on screen.
    g->gameObject()->SetActive(data != nullptr);
    if (data == nullptr) return;
    g->SetSkeletonDataAsset(data);
    g->Initialize(true);
    g->SetUnscaledTime(true);
    // The state is fetched only after Initialize has applied the new data, and it can be null.
    // Track 0 loops the idle animation.
    if (engine::AnimationState* state = g->animationState()) state->SetAnimation(0, "idle", true);
  };
  idle(charLeft, team != nullptr ? team->charLeft : nullptr);
  idle(charRight, team != nullptr ? team->charRight : nullptr);
}

void CupGalleryPanel::MarkViewed(const VehicleData* vehicle) {
  if (playerData == nullptr || vehicle == nullptr) return;
  // Find gives a pointer to the stored record, so the change below reaches what is saved. Null
  // means nothing is recorded for this vehicle.
  VehicleStats* stats = playerData->Stats.vehicleStats.Find(vehicle->name());
  // Without a new win there is nothing to clear, and the save is skipped.
  if (stats == nullptr || !stats->hasChanged) return;
  stats->ViewedStats();
  // Written at once: a closed app must not show the same win as new again.
  if (DataManager* data = DataManager::Instance()) data->Save();
}

void CupGalleryPanel::Fill(const VehicleData* vehicle) {
  if (cupCarousel == nullptr) return;
  // A local value that outlives the loop, so the pointers found in it stay valid. Without player
  // data it is empty and each cup shows as not won.
  const VehicleStats stats =
      playerData != nullptr ? playerData->Stats.GetVehicleStats(vehicle) : VehicleStats{};
  std::vector<engine::GameObject*> items;
  if (gameConfigData != nullptr && cupGalleryItemTemplate != nullptr) {
    for (CupData* cup : gameConfigData->Cups()) {
      if (cup == nullptr) continue;
      auto* item =
          engine::InstantiateAs<CupGalleryItem>(cupGalleryItemTemplate, cupCarousel->transform());
      if (item == nullptr) continue;
      // Wins are looked up by cup name; a cup with no entry counts as 0 and appears faded.
      const CupStats* won = stats.cupStats.Find(cup->CupName());
      item->Init(cup->CupSprite(), won != nullptr ? won->numWins : 0);
      items.push_back(item->gameObject());
    }
  }
  // The panel is the carousel's controller, although its movement callbacks do nothing.
  cupCarousel->SetController(this);
  cupCarousel->Setup(items, true);
}

std::vector<CupGalleryItem*> CupGalleryPanel::Items() const {
  std::vector<CupGalleryItem*> out;
  if (cupCarousel == nullptr) return out;
  // Null objects and those without the item component are skipped, so an index in the result need
  // not match the carousel's index.
  for (engine::GameObject* go : cupCarousel->Items())
    if (go != nullptr)
      if (auto* item = go->GetComponent<CupGalleryItem>()) out.push_back(item);
  return out;
}

void CupGalleryPanel::Hide() {
  if (panel != nullptr) engine::Tweens::Kill(panel);
  if (closeBtn != nullptr) closeBtn->onClick.Remove(this, &CupGalleryPanel::Hide);
  // The tween and the handler are cleared even when already closed, but a second Hide stops here
  // and does not enable the touch controls again.
  if (!isShowing) return;
  isShowing = false;
  if (uiEvents != nullptr) uiEvents->EnableTouchControls();
  if (panel != nullptr) panel->gameObject()->SetActive(false);
  if (cover != nullptr) cover->SetActive(false);
  if (AnalyticsManager* a = AnalyticsManager::Instance()) a->UpdateCurrentScene(SceneName::Garage);
}

}  // namespace zk
