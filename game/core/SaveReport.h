#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "game/core/SaveOutcome.h"
#include "game/core/SaveProblem.h"

namespace zk {

// What the save store found when it loaded a save file.
struct SaveReport {
  // The file's "saveVersion": -1 when there is no record (no file, empty, not JSON, not an
  // object, or a "saveVersion" that is not an int), 0 when the member is absent.
  int saveVersion = -1;
  SaveOutcome outcome = SaveOutcome::NoFile;
  std::vector<SaveProblem> problems;  // in the order found
  // Where the damaged (or newer-version) file was kept, when LoadSave kept a copy.
  std::optional<std::filesystem::path> keptCopy;
  // False when the file had to be kept but could not be (no room for a copy, a folder that can't
  // be written): no save may replace it then.
  bool mayReplace = true;

  // The game loads the file as it is: a version 1–4 file without any problem.
  bool LoadsAsItIs() const {
    return outcome == SaveOutcome::Loaded || outcome == SaveOutcome::Migrated;
  }
};

}  // namespace zk
