/*
 * Builds the cup carousel's entries and starts the chosen cup. MakeEntries creates one CupPanel
 * per configured cup and fills cups alongside the returned panels, so one index addresses both.
 * EntryLocked and PlayEntry then look the cup up by that index.
 */
#include "game/results/CupSelectController.h"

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
#include "game/results/CupData.h"
#include "game/results/CupPanel.h"
#include "game/results/CupStandings.h"
#include "game/results/CupStart.h"
#include "game/scenes/SceneController.h"
#include "game/ui/Carousel.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(CupSelectController);

void CupSelectController::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "gameConfigData", gameConfigData);
  engine::Field(v, "transitoryLevelData", transitoryLevelData);
  engine::Field(v, "cupStandings", cupStandings);
  engine::Field(v, "carousel", carousel);
  engine::Field(v, "cupSelectTemplate", cupSelectTemplate);
  engine::Field(v, "playBtnGO", playBtnGO);
  engine::Field(v, "playSprite", playSprite);
  engine::Field(v, "lockSprite", lockSprite);
}

SelectScreenBase::Entries CupSelectController::MakeEntries() {
  Entries out;
  // The unlocked cup is taken and cleared at once, before the early return below, so the next
  // visit to this screen does not present it as new again.
  if (transitoryLevelData != nullptr) {
    justUnlockedCup = transitoryLevelData->JustUnlockedCup();
    transitoryLevelData->SetJustUnlockedCup(nullptr);
  }
  if (gameConfigData == nullptr || cupSelectTemplate == nullptr) return out;
  // CupStandings keeps its cup after the last race, so this finds a finished cup as well as a
  // running one.
  const CupData* lastPlayed = cupStandings != nullptr ? cupStandings->Cup() : nullptr;
  int remembered = -1;
  for (CupData* cup : gameConfigData->Cups()) {
    if (cup == nullptr) continue;
    engine::GameObject* go = engine::Instantiate(cupSelectTemplate, carousel->transform());
    auto* panel = go != nullptr ? go->GetComponent<CupPanel>() : nullptr;
    // A copy without a CupPanel is destroyed and gets no index, which keeps cups and panels in
    // step.
    if (panel == nullptr) {
      if (go != nullptr) engine::Destroy(go);
      continue;
    }
    panel->Setup(cup);
    const int i = static_cast<int>(cups.size());
    if (cup == justUnlockedCup) out.justUnlocked = i;
    if (cup == lastPlayed) remembered = i;
    cups.push_back(cup);
    out.panels.push_back(go);
  }
  // A newly unlocked cup takes precedence over the last one played; with neither, start is -1.
  out.start = out.justUnlocked >= 0 ? out.justUnlocked : remembered;
  return out;
}

// An index outside the list counts as locked.
bool CupSelectController::EntryLocked(int index) const {
  return index < 0 || index >= static_cast<int>(cups.size()) || cups[index]->IsLocked();
}

// The index must lie within cups, as MakeEntries numbered them.
void CupSelectController::PlayEntry(int index) {
  if (transitoryLevelData == nullptr || gameConfigData == nullptr || cupStandings == nullptr)
    return;
  // The race scene is loaded only if StartCup reports success.
  if (!StartCup(cups[static_cast<std::size_t>(index)], *transitoryLevelData, *gameConfigData,
                *cupStandings))
    return;
  if (SceneController* scenes = SceneController::Instance())
    scenes->LoadScene(SceneName::Race, true, SceneName::LoadingCup);
}

}  // namespace zk
