#pragma once

#include <vector>

#include "engine/serial/TypeRegistry.h"
#include "game/results/SelectScreenBase.h"

namespace engine {
class Template;
}

namespace zk {

class CupData;
class CupStandings;
class GameConfigData;

// The cup screen ("9_CupSelect"): one panel per cup of the configuration; play starts the cup
// (always at Hard) and loads its first race behind the cup loading scene.
class CupSelectController : public SelectScreenBase {
 public:
  ENGINE_TYPE_NAME(CupSelectController)
  void Visit(engine::FieldVisitor& v) override;

  GameConfigData* gameConfigData = nullptr;
  zk::CupStandings* cupStandings = nullptr;
  engine::Template* cupSelectTemplate = nullptr;

  CupData* JustUnlockedCup() const { return justUnlockedCup; }
  const std::vector<CupData*>& Cups() const { return cups; }

 protected:
  Entries MakeEntries() override;
  bool EntryLocked(int index) const override;
  void PlayEntry(int index) override;
  SelectPlayButton::Sizes ButtonSizes() const override { return {}; }

 private:
  std::vector<CupData*> cups;
  CupData* justUnlockedCup = nullptr;
};

}  // namespace zk
