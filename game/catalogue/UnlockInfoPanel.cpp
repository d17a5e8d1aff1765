/*
 * Looks up which cups unlock a body and presents their pictures in a popping panel. Show fills the
 * single-cup or the four-cup pictures, in both the left-to-right and right-to-left sets, then
 * ChooseLayout decides which layout is visible. The isSingleCup flag set by Show links the two
 * steps, so it must be current before ChooseLayout runs.
 */
#include "game/catalogue/UnlockInfoPanel.h"

#include "engine/core/GameObject.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/core/GameConfigData.h"
#include "game/localisation/Localiser.h"
#include "game/results/CupData.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(UnlockInfoPanel);

void UnlockInfoPanel::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "gameConfigData", gameConfigData);
  engine::Field(v, "oneCupLayout", oneCupLayout);
  engine::Field(v, "oneCupLayoutRTL", oneCupLayoutRTL);
  engine::Field(v, "fourCupLayout", fourCupLayout);
  engine::Field(v, "fourCupLayoutRTL", fourCupLayoutRTL);
  engine::Field(v, "oneCupImage", oneCupImage);
  engine::Field(v, "oneCupImageRTL", oneCupImageRTL);
  engine::Field(v, "fourCupsImages", fourCupsImages);
  engine::Field(v, "fourCupImagesRTL", fourCupImagesRTL);
}

void UnlockInfoPanel::Show(const VehicleBodyData* vehicleBody) {
  if (gameConfigData == nullptr || vehicleBody == nullptr) return;
  const std::vector<CupData*> cups = gameConfigData->GetCupsRequiredToUnlock(vehicleBody);
  isSingleCup = cups.size() == 1;
  // With no cups or more than four, layouts and visibility stay as they were; only isSingleCup has
  // changed by then.
  if (cups.empty() || cups.size() > 4) return;
  if (isSingleCup) {
    for (engine::Image* image : {oneCupImage, oneCupImageRTL})
      if (image != nullptr) image->SetSprite(cups.front()->CupSprite());
  } else {
    // Every slot is set on or off on each call, because an earlier body may have used more. With
    // two cups, slots 0 and 1 get sprites and slots 2 and 3 are switched off.
    for (std::size_t i = 0; i < 4; ++i) {
      for (const auto* list : {&fourCupsImages, &fourCupImagesRTL}) {
        if (i >= list->size() || (*list)[i] == nullptr) continue;
        engine::Image* image = (*list)[i];
        image->gameObject()->SetActive(i < cups.size());
        if (i < cups.size()) image->SetSprite(cups[i]->CupSprite());
      }
    }
  }
  // A scale tween left from an earlier Show would work against the new start at 0.8.
  engine::Tweens::Kill(transform());
  ChooseLayout();
  gameObject()->SetActive(true);
  transform()->SetLocalScale(glm::vec3(0.8f));
  engine::Tweens::Scale(transform(), 1.0f, 1.2f).SetEase(engine::Ease::OutElastic).SetUnscaled();
}

// At most one layout ends up on. A single cup in a right-to-left language picks oneCupLayoutRTL if
// it is set, otherwise oneCupLayout.
void UnlockInfoPanel::ChooseLayout() {
  const bool rtl = Localiser::CurrentIsRTL();
  auto show = [](engine::GameObject* go, bool on) {
    if (go != nullptr) go->SetActive(on);
  };
  // A layout without its right-to-left twin is used for both directions.
  const bool oneRtl = rtl && oneCupLayoutRTL != nullptr;
  const bool fourRtl = rtl && fourCupLayoutRTL != nullptr;
  show(oneCupLayout, isSingleCup && !oneRtl);
  show(oneCupLayoutRTL, isSingleCup && oneRtl);
  show(fourCupLayout, !isSingleCup && !fourRtl);
  show(fourCupLayoutRTL, !isSingleCup && fourRtl);
}

void UnlockInfoPanel::Hide() {
  engine::Tweens::Kill(transform());
  gameObject()->SetActive(false);
}

bool UnlockInfoPanel::Shown() const {
  return gameObject()->activeInHierarchy();
}

}  // namespace zk
