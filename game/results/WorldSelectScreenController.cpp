/*
 * Builds the world screen's entries and answers the base class's questions about them. MakeEntries
 * makes a panel per world under the carousel, takes the just-unlocked marker and reports it as a
 * panel index. The base calls it only after checking that the carousel exists, which the use of
 * its transform relies on. Playing an entry is passed on to its panel.
 */
#include "game/results/WorldSelectScreenController.h"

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
#include "game/results/WorldData.h"
#include "game/results/WorldSelectPanel.h"
#include "game/ui/Carousel.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(WorldSelectScreenController);

void WorldSelectScreenController::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "worlds", worlds);
  engine::Field(v, "carousel", carousel);
  engine::Field(v, "worldSelectPanelTemplate", worldSelectPanelTemplate);
  // The stored name differs from the member's; scene data is matched by the string, so keep it
  // when renaming the member.
  engine::Field(v, "playButtonGO", playBtnGO);
  engine::Field(v, "playSprite", playSprite);
  engine::Field(v, "lockSprite", lockSprite);
  engine::Field(v, "transitoryLevelData", transitoryLevelData);
}

SelectScreenBase::Entries WorldSelectScreenController::MakeEntries() {
  Entries out;
  if (transitoryLevelData != nullptr) {
    justUnlockedWorld = transitoryLevelData->JustUnlockedWorld();
    // Clearing the record makes the greeting happen on one visit only. The local copy still
    // answers JustUnlockedWorld, and the marker is used up even if the template is missing.
    transitoryLevelData->SetJustUnlockedWorld(nullptr);
  }
  if (worldSelectPanelTemplate == nullptr) return out;
  for (WorldData* world : worlds) {
    engine::GameObject* go = engine::Instantiate(worldSelectPanelTemplate, carousel->transform());
    auto* panel = go != nullptr ? go->GetComponent<WorldSelectPanel>() : nullptr;
    if (panel == nullptr) {
      // An instance without the panel component is removed, so it does not stay under the carousel
      // as a child with no entry.
      if (go != nullptr) engine::Destroy(go);
      continue;
    }
    if (panel->transitoryLevelData == nullptr) panel->transitoryLevelData = transitoryLevelData;
    panel->Setup(world);
    // The size is read before the push, so it is this panel's own index: 0 for the first, 2 for
    // the third.
    if (world == justUnlockedWorld) out.justUnlocked = static_cast<int>(out.panels.size());
    out.panels.push_back(go);
  }
  return out;
}

// An index out of range or a null world counts as locked, so the base's Play refuses it.
bool WorldSelectScreenController::EntryLocked(int index) const {
  return index < 0 || index >= static_cast<int>(worlds.size()) || worlds[index] == nullptr ||
         worlds[index]->Locked();
}

void WorldSelectScreenController::PlayEntry(int index) {
  if (!carousel) return;
  // The index is used unchecked here: the base's Play has already compared it with the number of
  // panels.
  engine::GameObject* item = carousel->Items()[static_cast<std::size_t>(index)];
  if (auto* panel = item != nullptr ? item->GetComponent<WorldSelectPanel>() : nullptr)
    panel->Play();
}

}  // namespace zk
