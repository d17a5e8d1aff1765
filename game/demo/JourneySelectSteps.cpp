/*
 * Walks the mode, world, level and cup screens, choosing between going forward and turning back. A
 * routine starts afresh on each visit, so progress is kept in counters in director.memory.
 * ModeSteps uses them to pick a single race, then a cup, then the way home, while WorldSteps and
 * LevelSteps share "levels raced" to retreat once a level has been played. CupSteps needs no
 * counter: it shows each cup, swipes back and plays the one it lands on.
 */
#include <string>

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "game/core/PlayerData.h"
#include "game/demo/JourneyDirector.h"
#include "game/demo/JourneySteps.h"
#include "game/results/CupData.h"
#include "game/results/CupSelectController.h"
#include "game/results/LevelData.h"
#include "game/results/LevelSelectController.h"
#include "game/results/WorldData.h"
#include "game/results/WorldSelectScreenController.h"
#include "game/ui/Carousel.h"
#include "game/ui/NavigateScreenButton.h"

namespace zk {

namespace {

// With no back button on the screen, Tap still gets the call, with a null target.
engine::Routine TapBack(JourneyDirector& director) {
  auto* back = engine::FindObjectOfType<NavigateScreenButton>();
  co_await director.Tap(back != nullptr ? back->gameObject() : nullptr, "back");
}

// First a single race, then a whole cup, then home to the garage.
engine::Routine ModeSteps(JourneyDirector& director, int) {
  co_await director.Wait(0.5f);
  const int races = director.memory["single races chosen"];
  const int cups = director.memory["cups chosen"];
  if (races == 0) {
    // Counted before the tap, which leads out of this scene, so the choice is recorded even if the
    // routine is not resumed.
    ++director.memory["single races chosen"];
    co_await director.Tap(engine::GameObject::Find("SingleRace"), "single race");
  } else if (cups == 0) {
    ++director.memory["cups chosen"];
    co_await director.Tap(engine::GameObject::Find("Cup"), "cup");
  } else {
    ++director.memory["home"];
    co_await TapBack(director);
  }
}

// Takes the play button's state at the moment of the call, so the screen must already have settled
// on the entry being named.
std::string Entry(const SelectScreenBase& screen, const std::string& name) {
  return name + (screen.PlayButton().Clickable() ? "" : " (locked)");
}

engine::Routine WorldSteps(JourneyDirector& director, int) {
  co_await director.Wait(1.0f);
  auto* screen = engine::FindObjectOfType<WorldSelectScreenController>();
  if (screen == nullptr || screen->EntryCount() == 0) {
    director.Finish(false, "world screen: no worlds");
    co_return;
  }
  // The count check above rules out an empty list; the index must still lie within worlds.
  const int i = screen->CurrentIndex();
  director.Say("world: " + Entry(*screen, screen->worlds[static_cast<std::size_t>(i)]->name()));
  // Once the level screen has been left, the world screen leads back to the modes.
  if (director.memory["levels raced"] > 1) {
    co_await TapBack(director);
    co_return;
  }
  co_await director.Tap(screen->PlayButton().Button(), "play");
}

engine::Routine LevelSteps(JourneyDirector& director, int) {
  co_await director.Wait(0.5f);
  auto* screen = engine::FindObjectOfType<LevelSelectController>();
  if (screen == nullptr || screen->EntryCount() == 0) {
    director.Finish(false, "level screen: no levels");
    co_return;
  }
  // The pause comes before the index and the play button are read, so the line below describes the
  // screen after the unlock has had time to play.
  if (screen->HasJustUnlocked() || screen->PlayButton().Unlocking()) {
    director.Say("level unlocked: " + screen->JustUnlockedLevel()->name());
    co_await director.Wait(3.0f);
  }
  const int i = screen->CurrentIndex();
  director.Say("level: " + Entry(*screen, screen->Levels()[static_cast<std::size_t>(i)]->name()));
  // The first visit reads 0, plays and leaves 1. The second reads 1, goes back and leaves 2, which
  // is the value above 1 that makes WorldSteps go back as well.
  if (director.memory["levels raced"]++ > 0) {
    co_await TapBack(director);
    co_return;
  }
  co_await director.Tap(screen->PlayButton().Button(), "play");
}

engine::Routine CupSteps(JourneyDirector& director, int) {
  co_await director.Wait(1.5f);
  auto* screen = engine::FindObjectOfType<CupSelectController>();
  if (screen == nullptr || screen->EntryCount() == 0) {
    director.Finish(false, "cup screen: no cups");
    co_return;
  }
  for (int i = 0; i < screen->EntryCount(); ++i) {
    screen->carousel->SetIndex(i);
    // Gives the play button time to follow the new index before Entry reads whether it is locked.
    co_await director.Wait(1.0f);
    director.Say("cup: " + Entry(*screen, screen->Cups()[static_cast<std::size_t>(i)]->CupName()));
  }
  // The loop leaves the last cup selected. With four cups that is index 3, and two swipes of one
  // place each would end on index 1.
  co_await director.Drag(JourneyDirector::AlongRow({0.3f, 0.5f}),
                         JourneyDirector::AlongRow({0.9f, 0.5f}), "previous");
  co_await director.Drag(JourneyDirector::AlongRow({0.3f, 0.5f}),
                         JourneyDirector::AlongRow({0.9f, 0.5f}), "previous");
  co_await director.Wait(1.0f);
  // The index is read back, not assumed, so the report names the cup the swipes really reached.
  director.Say("cup: " +
               screen->Cups()[static_cast<std::size_t>(screen->CurrentIndex())]->CupName());
  co_await director.Tap(screen->PlayButton().Button(), "play");
}

}  // namespace

// The macro names its variable after the source line, so each registration needs a line of its
// own.
ZK_JOURNEY_STEPS("8_ModeSelect", &ModeSteps);
ZK_JOURNEY_STEPS("5_WorldSelect", &WorldSteps);
ZK_JOURNEY_STEPS("6_LevelSelect", &LevelSteps);
ZK_JOURNEY_STEPS("9_CupSelect", &CupSteps);

}  // namespace zk
