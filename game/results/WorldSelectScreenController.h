/*
 * Gives the shared select screen its world-specific parts: the entries, their lock test, the play
 * action and the button's sizes.
 */
#pragma once

#include <vector>

#include "engine/serial/TypeRegistry.h"
#include "game/results/SelectScreenBase.h"

namespace engine {
class Template;
}

namespace zk {

class WorldData;

// The world screen ("5_WorldSelect"): one panel per world; locked worlds show the padlock.
class WorldSelectScreenController : public SelectScreenBase {
 public:
  ENGINE_TYPE_NAME(WorldSelectScreenController)
  void Visit(engine::FieldVisitor& v) override;

  std::vector<WorldData*> worlds;
  engine::Template* worldSelectPanelTemplate = nullptr;
  WorldData* JustUnlockedWorld() const { return justUnlockedWorld; }

 protected:
  Entries MakeEntries() override;
  bool EntryLocked(int index) const override;
  void PlayEntry(int index) override;
  // Rests at 0.3 and peaks at 0.5 / 0.3 x 0.3 = 0.5, reached in 0.7 s with no delay.
  SelectPlayButton::Sizes ButtonSizes() const override { return {0.3f, 0.5f / 0.3f, 0.7f, 0.0f}; }
  // With false, Start ignores the entry's start index and hides the button at first, and the
  // unlock greeting comes only from OnMoveEnd.
  bool UsesStartingEntry() const override { return false; }

 private:
  WorldData* justUnlockedWorld = nullptr;
};

}  // namespace zk
