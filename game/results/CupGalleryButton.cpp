/*
 * Moves the button between its resting place and a point above it, and routes its click. Awake
 * records the resting place that every movement is measured from. Show and Hide first kill the
 * running tween and then update isShowing, which the click handler and the end of the lift
 * consult. The tweens use unscaled time, so they keep moving while game time is paused.
 */
#include "game/results/CupGalleryButton.h"

#include "engine/core/GameObject.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "game/core/PlayerData.h"
#include "game/results/CupGalleryPanel.h"
#include "game/services/AnalyticsManager.h"
#include "game/vehicle/VehicleData.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(CupGalleryButton);

void CupGalleryButton::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "playerData", playerData);
  engine::Field(v, "cupGalleryBtn", cupGalleryBtn);
  engine::Field(v, "cupGalleryPanel", cupGalleryPanel);
  engine::Field(v, "redDot", redDot);
}

void CupGalleryButton::Awake() {
  // Must be read before any tween moves the button, or the offset position would become the
  // resting one.
  restPosition = transform()->localPosition();
  // Hidden until a vehicle with a cup win is shown.
  isShowing = false;
  if (cupGalleryBtn != nullptr) cupGalleryBtn->gameObject()->SetActive(false);
}

void CupGalleryButton::OnDestroy() {
  engine::Tweens::Kill(transform());
  // The click event holds a pointer to this component, which must not stay registered after
  // destruction.
  Listen(false);
}

void CupGalleryButton::Listen(bool on) {
  if (cupGalleryBtn == nullptr) return;
  // Removing first keeps repeated Show calls from registering the handler twice.
  cupGalleryBtn->onClick.Remove(this, &CupGalleryButton::OnClick);
  if (on) cupGalleryBtn->onClick.Add(this, &CupGalleryButton::OnClick);
}

int CupGalleryButton::TotalWins(const VehicleData* vehicle) const {
  if (playerData == nullptr || vehicle == nullptr) return 0;
  int wins = 0;
  // Adds up the wins of each cup: two in one and one in another give 3.
  for (const auto& [cup, stats] : playerData->Stats.GetVehicleStats(vehicle).cupStats)
    wins += stats.numWins;
  return wins;
}

void CupGalleryButton::Show(VehicleData* vehicle) {
  engine::Tweens::Kill(transform());
  currVehicleData = vehicle;
  if (redDot != nullptr && playerData != nullptr)
    redDot->SetActive(playerData->Stats.GetVehicleStats(vehicle).hasChanged);
  if (TotalWins(vehicle) <= 0) {
    // A lift cut short above must not leave the button half way.
    if (!isShowing) SetHidden();
    return;
  }
  isShowing = true;
  if (cupGalleryBtn != nullptr) cupGalleryBtn->gameObject()->SetActive(true);
  // With a resting y of 100 the button starts at 300 and falls to 100.
  transform()->SetLocalPosition(restPosition + glm::vec3(0.0f, kDropHeight, 0.0f));
  engine::Tweens::LocalMoveY(transform(), restPosition.y, kDropSeconds)
      .SetEase(engine::Ease::OutBounce)
      .SetUnscaled();
  Listen(true);
}

void CupGalleryButton::Hide() {
  engine::Tweens::Kill(transform());
  Listen(false);
  if (!isShowing) {
    SetHidden();
    return;
  }
  isShowing = false;
  // The callback may run after this component is gone, so it holds a checked reference instead of
  // a bare pointer.
  engine::Ref<CupGalleryButton> self(this);
  engine::Tweens::LocalMoveY(transform(), restPosition.y + kDropHeight, kLiftSeconds)
      .SetUnscaled()
      .OnComplete([self] {
        // isShowing is tested again so that a button shown in the meantime is not switched off.
        if (self && !self->isShowing && self->cupGalleryBtn != nullptr)
          self->cupGalleryBtn->gameObject()->SetActive(false);
      });
}

void CupGalleryButton::SetHidden() {
  transform()->SetLocalPosition(restPosition + glm::vec3(0.0f, kDropHeight, 0.0f));
  if (cupGalleryBtn != nullptr) cupGalleryBtn->gameObject()->SetActive(false);
}

void CupGalleryButton::OnClick() {
  if (!isShowing) return;
  if (redDot != nullptr) redDot->SetActive(false);
  if (cupGalleryPanel != nullptr) cupGalleryPanel->Show(currVehicleData);
  if (AnalyticsManager* a = AnalyticsManager::Instance())
    a->TrackInteraction("garage cup button click");
}

}  // namespace zk
