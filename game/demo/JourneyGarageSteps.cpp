/*
 * Plays the garage screen, reporting its pedestals and then taking one of four ways: finish at
 * home, race the centred vehicle, go and make one, or try to buy a slot. The choice rests on the
 * centred pedestal and on the director's memory, which outlasts the scene and so tells a first
 * visit from a return. Each way either taps on towards another screen or calls Finish.
 */
#include <string>

#include "engine/core/Find.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/catalogue/Inventory.h"
#include "game/core/PlayerData.h"
#include "game/demo/JourneyDirector.h"
#include "game/demo/JourneySteps.h"
#include "game/results/CupData.h"
#include "game/results/CupGalleryButton.h"
#include "game/results/CupGalleryItem.h"
#include "game/results/CupGalleryPanel.h"
#include "game/ui/Carousel.h"
#include "game/ui/ConfirmationPanel.h"
#include "game/vehicle/CarPedestal.h"
#include "game/vehicle/GarageScreenController.h"
#include "game/vehicle/VehicleData.h"
#include "game/workshop/Team.h"

namespace zk {

namespace {

std::string Describe(const GarageScreenController& garage) {
  int built = 0, empty = 0, price = 0;
  for (CarPedestal* p : garage.Pedestals()) {
    // Tested first, so a slot for sale is never counted as empty, even if it is vacant too. One
    // built, two empty and a slot at 500 read "garage: 1 built, 2 empty, a slot for 500".
    if (p->IsPurchasable()) {
      price = p->price;
    } else if (p->IsVacant()) {
      ++empty;
    } else {
      ++built;
    }
  }
  std::string line = "garage: " + std::to_string(built) + " built, " + std::to_string(empty) +
                     " empty, " +
                     (price > 0 ? "a slot for " + std::to_string(price) : "none for sale");
  if (garage.playerData) line += ", " + std::to_string(garage.playerData->NumCoins()) + " coins";
  return line;
}

// Opens the cup gallery when its button is there, says what each cup shows and closes it.
engine::Routine LookAtCups(JourneyDirector& director, GarageScreenController& garage) {
  co_await director.Wait(1.0f);
  CupGalleryButton* button = garage.cupGalleryButton;
  if (button == nullptr || !button->IsShowing()) {
    // A missing gallery is reported but does not fail the journey.
    director.Say("no cup gallery");
    co_return;
  }
  // Read before the tap, so that the line tells how the button looked before the gallery was
  // opened.
  const bool dot = button->redDot != nullptr && button->redDot->activeSelf();
  director.Say(std::string("cup gallery button") + (dot ? ", with its red dot" : ""));
  co_await director.Tap(button->cupGalleryBtn, "cup gallery", 1.5f);
  CupGalleryPanel* panel = button->cupGalleryPanel;
  if (panel == nullptr || !panel->IsShowing()) {
    director.Finish(false, "garage: the cup gallery did not open");
    co_return;
  }
  director.Shoot("CupGallery");
  std::string line = "cups:";
  for (CupGalleryItem* item : panel->Items()) line += " " + std::to_string(item->Wins());
  director.Say(line + " win(s)");
  co_await director.Tap(panel->closeBtn, "close", 0.6f);
  // The caller still calls Finish(true) after this, but the first call wins and the journey stays
  // failed.
  if (panel->IsShowing()) director.Finish(false, "garage: the cup gallery did not close");
}

// A vehicle on the centred pedestal is raced; a new player makes one. A player who came back
// without a vehicle (no workshop to reach yet) tries to buy the slot for sale, then stops.
engine::Routine GarageSteps(JourneyDirector& director, int) {
  auto* garage = engine::FindObjectOfType<GarageScreenController>();
  if (garage == nullptr || garage->carCarousel == nullptr) {
    director.Finish(false, "garage: no garage controller");
    co_return;
  }
  director.Say(Describe(*garage));
  // Back home after the single race and the cup: a won cup is looked at in the gallery, and
  // the journey is over.
  if (director.memory["home"] > 0) {
    // Run takes its picture on the first visit alone, so this return needs one under its own name.
    // The short wait after it lets the picture be taken before the gallery opens.
    director.Shoot("2_GarageScene-home");
    co_await director.Wait(0.2f);
    co_await LookAtCups(director, *garage);
    director.Finish(true);
    co_return;
  }
  CarPedestal* centred = garage->CentredPedestal();
  if (centred != nullptr && !centred->IsVacant()) {
    const VehicleData* data = centred->GetVehicleData();
    director.Say("centred: the " + (data && data->team ? data->team->Id() : std::string("?")) +
                 " vehicle");
    ++director.memory["raced"];
    co_await director.Tap(garage->raceBtn, "race");
    co_return;
  }
  // The workshop is tried once. Back here with make at 1 and still no vehicle to race, the steps
  // fall through to the buying below.
  if (centred != nullptr && !centred->IsPurchasable() && director.memory["make"] == 0) {
    ++director.memory["make"];
    co_await director.Tap(garage->makeBtn, "make");
    co_return;
  }
  // Along the row to the slot for sale.
  Carousel* row = garage->carCarousel;
  // The count bounds the loop even if the drags do not move the row. In a row of four, three good
  // drags lead from index 0 to 3, where the last-index test stops it.
  for (int guard = 0; guard < row->Count(); ++guard) {
    CarPedestal* p = garage->CentredPedestal();
    if (p == nullptr || p->IsPurchasable() || row->CurrentIndex() >= row->Count() - 1) break;
    // The swipe runs from 0.75 to 0.3 of the width, or from 0.25 to 0.7 when rows read right to
    // left.
    co_await director.Drag(JourneyDirector::AlongRow({0.75f, 0.5f}),
                           JourneyDirector::AlongRow({0.3f, 0.5f}), "next");
  }
  // Looked up again because the loop can also end on the last pedestal or with none centred.
  // Having nothing for sale still ends the journey as a success.
  CarPedestal* locked = garage->CentredPedestal();
  if (locked == nullptr || !locked->IsPurchasable()) {
    director.Finish(true, "garage: nothing for sale");
    co_return;
  }
  co_await director.Tap(garage->buyBtn, "buy", 1.2f);
  // The dialog is the sign that the purchase can go on; when none is found after the tap, the
  // price is reported as the reason.
  if (auto* dialog = engine::FindObjectOfType<ConfirmationPanel>()) {
    director.Say("asked: " + (dialog->textField ? dialog->textField->text() : std::string()));
    co_await director.Tap(dialog->yesButton, "yes", 1.0f);
    director.Say(Describe(*garage));
  } else {
    director.Say("buy refused: " + std::to_string(locked->price) + " coins needed");
  }
  director.Finish(true);
}

}  // namespace

// The name must equal the scene's, since Run looks the steps up by the active scene name.
ZK_JOURNEY_STEPS("2_GarageScene", &GarageSteps);

}  // namespace zk
