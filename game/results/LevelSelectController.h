#pragma once

#include <vector>

#include "engine/serial/TypeRegistry.h"
#include "game/results/RacePanelTheme.h"
#include "game/results/SelectScreenBase.h"

namespace engine {
class Button;
class Template;
}  // namespace engine

namespace zk {

class LevelData;

// The level screen ("6_LevelSelect"): one panel per level of the chosen world; play races the
// centred one (its difficulty is picked in the race scene).
class LevelSelectController : public SelectScreenBase {
 public:
  ENGINE_TYPE_NAME(LevelSelectController)
  void Visit(engine::FieldVisitor& v) override;

  engine::Template* levelSelectTemplate = nullptr;
  std::vector<RacePanelTheme> racePanelThemes;

  const std::vector<LevelData*>& Levels() const { return levels; }
  LevelData* JustUnlockedLevel() const { return justUnlockedLevel; }

 protected:
  Entries MakeEntries() override;
  bool EntryLocked(int index) const override;
  void PlayEntry(int index) override;
  SelectPlayButton::Sizes ButtonSizes() const override { return {}; }

 private:
  std::vector<LevelData*> levels;
  LevelData* justUnlockedLevel = nullptr;
};

}  // namespace zk
