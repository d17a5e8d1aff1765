/*
 * Plays the team and helmet screens by swipes, drags and taps. TeamSteps moves the row, reports
 * the centred team and presses play. HelmetSteps picks its helmets in one pass over the list, then
 * for each one uses Centre to bring it to the middle and, after a pause, DragOntoHeads to put it
 * on the characters. It goes on to the next screen only if the scene itself says a helmet is
 * selected.
 */
#include <string>

#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/Find.h"
#include "engine/core/Routine.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "game/catalogue/HelmetData.h"
#include "game/catalogue/Inventory.h"
#include "game/catalogue/MakeData.h"
#include "game/core/PlayerData.h"
#include "game/demo/JourneyDirector.h"
#include "game/demo/JourneySteps.h"
#include "game/ui/Carousel.h"
#include "game/ui/ConfirmationPanel.h"
#include "game/workshop/DraggableHelmet.h"
#include "game/workshop/HelmetCarouselItem.h"
#include "game/workshop/HelmetSceneController.h"
#include "game/workshop/Team.h"
#include "game/workshop/TeamMenuData.h"
#include "game/workshop/TeamSelectPanel.h"
#include "game/workshop/TeamSelectScene.h"

namespace zk {

namespace {

// Drag is given fractions of the screen while ScreenPoint results are in pixels: x 960 on a screen
// 1920 wide becomes 0.5.
glm::vec2 Fraction(glm::vec2 pixels) {
  return pixels / glm::vec2(static_cast<float>(engine::Screen::width()),
                            static_cast<float>(engine::Screen::height()));
}

// One step along the row by a swipe, then the play button picks the centred team.
engine::Routine TeamSteps(JourneyDirector& director, int) {
  auto* scene = engine::FindObjectOfType<TeamSelectScene>();
  if (scene == nullptr || !scene->carousel || !scene->playButton) {
    director.Finish(false, "team selection: no team carousel");
    co_return;
  }
  co_await director.Wait(1.2f);
  co_await director.Drag(JourneyDirector::AlongRow({0.7f, 0.5f}),
                         JourneyDirector::AlongRow({0.35f, 0.5f}), "next team", 1.5f);
  // Asked for after the swipe, so it names the team actually reached. A missing link in the chain
  // skips only the report, not the tap.
  TeamSelectPanel* centred = scene->CentredPanel();
  if (centred != nullptr && centred->teamMenuData != nullptr && centred->teamMenuData->team)
    director.Say("centred: " + centred->teamMenuData->team->Id());
  co_await director.Tap(scene->playButton.get(), "play");
}

// Matches by pointer, so the helmet must be the same object the carousel item holds. Returns null,
// leaving the carousel where it was, when no item matches.
HelmetCarouselItem* Centre(HelmetSceneController& scene, const HelmetData* helmet) {
  auto items = scene.helmetCarousel->Items();
  for (std::size_t i = 0; i < items.size(); ++i) {
    auto* item = items[i]->GetComponent<HelmetCarouselItem>();
    if (item != nullptr && item->Helmet() == helmet) {
      scene.helmetCarousel->SetIndex(static_cast<int>(i), true);
      return item;
    }
  }
  return nullptr;
}

engine::Routine DragOntoHeads(JourneyDirector& director, HelmetSceneController& scene,
                              HelmetCarouselItem& item) {
  // Positions are read here, once, so the carousel must be at rest; callers wait 0.6 s after
  // Centre for that reason.
  const glm::vec2 from = JourneyDirector::ScreenPoint(item.draggableHelmet->gameObject());
  // The midpoint of the two characters, shifted in y by 0.16 of the screen height. Characters at x
  // 800 and 1100 on a screen 1080 high give x 950 and a shift of 172.8.
  const glm::vec2 heads = (JourneyDirector::ScreenPoint(scene.charLeft->gameObject()) +
                           JourneyDirector::ScreenPoint(scene.charRight->gameObject())) *
                              0.5f +
                          glm::vec2(0.0f, 0.16f * static_cast<float>(engine::Screen::height()));
  co_await director.Drag(Fraction(from), Fraction(heads), item.Helmet()->Id() + " onto the heads",
                         1.2f);
}

// The free helmet goes on first; a player with the coins for another buys the cheapest and
// puts that one on instead. Then on to the workshop.
engine::Routine HelmetSteps(JourneyDirector& director, int) {
  auto* scene = engine::FindObjectOfType<HelmetSceneController>();
  if (scene == nullptr || !scene->helmetCarousel || scene->makeData == nullptr) {
    director.Finish(false, "helmets: no helmet carousel");
    co_return;
  }
  co_await director.Wait(1.5f);
  Inventory* inventory = scene->playerData ? scene->playerData->Inventory : nullptr;
  HelmetData* owned = nullptr;
  HelmetData* cheapest = nullptr;
  // owned is the first helmet held or costing nothing; cheapest is the lowest-priced one that is
  // neither held nor free but can be afforded. With costs 0, 300 and 200 and coins for 200 only,
  // they are the first and the third. On equal prices the earlier one stays.
  for (HelmetData* h : scene->makeData->Helmets) {
    // Without an inventory both stay null, and the HasSelectedHelmet check below decides the
    // outcome.
    if (inventory == nullptr) break;
    if (owned == nullptr && (inventory->CheckForItem(h) || h->Cost() <= 0)) owned = h;
    if (!inventory->CheckForItem(h) && h->Cost() > 0 && inventory->CanAfford(h) &&
        (cheapest == nullptr || h->Cost() < cheapest->Cost()))
      cheapest = h;
  }
  if (HelmetCarouselItem* item = owned ? Centre(*scene, owned) : nullptr) {
    co_await director.Wait(0.6f);
    co_await DragOntoHeads(director, *scene, *item);
  }
  if (HelmetCarouselItem* item = cheapest ? Centre(*scene, cheapest) : nullptr) {
    co_await director.Wait(0.6f);
    co_await director.Tap(item->draggableHelmet, "buy " + cheapest->Id(), 1.2f);
    // If no dialog opens, the purchase is passed over and the first helmet stays on.
    if (auto* dialog = engine::FindObjectOfType<ConfirmationPanel>()) {
      co_await director.Tap(dialog->yesButton, "yes", 1.0f);
      // playerData cannot be null here: cheapest is set only when an inventory was found through
      // it.
      director.Say("coins: " + std::to_string(scene->playerData->NumCoins()));
      // Looked up again instead of reusing item, since buying may have changed the carousel's
      // items.
      if (HelmetCarouselItem* bought = Centre(*scene, cheapest)) {
        co_await director.Wait(0.6f);
        co_await DragOntoHeads(director, *scene, *bought);
      }
    }
  }
  // Judged by the scene's own flag, so a drag that missed the heads is caught here.
  if (!scene->HasSelectedHelmet) {
    director.Finish(false, "helmets: no helmet on the heads");
    co_return;
  }
  co_await director.Tap(scene->continueButton.get(), "continue");
}

}  // namespace

// Find matches names exactly, so these strings must equal the scene names letter for letter.
ZK_JOURNEY_STEPS("3_TeamSelectScene", &TeamSteps);
ZK_JOURNEY_STEPS("4.5_HelmetScene", &HelmetSteps);

}  // namespace zk
