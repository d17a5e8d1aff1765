#pragma once

#include <optional>

#include "game/core/GameSave4.h"
#include "game/core/SaveReport.h"

namespace zk {

// What SaveStore::LoadSave and SaveStore::ReadSave yield: the version-4 record to load into the
// player's progress (complete: GameSave4::IsComplete), or nothing for a new player; and the report.
struct SaveLoadResult {
  std::optional<GameSave4> record;
  SaveReport report;
};

}  // namespace zk
