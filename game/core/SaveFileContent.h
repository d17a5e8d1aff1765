#pragma once

#include <variant>
#include <vector>

#include "game/core/GameSave1.h"
#include "game/core/GameSave2.h"
#include "game/core/GameSave3.h"
#include "game/core/GameSave4.h"
#include "game/core/SaveProblem.h"

namespace zk {

// A save file as read, before migration: the version probe and the record of that version.
struct SaveFileContent {
  // -1: no record (empty, not JSON, top level not an object, "saveVersion" not an int);
  // 0: no "saveVersion"; otherwise the member's value.
  int saveVersion = -1;
  // The record of the file's own version when it is 1 to 4 (members that could not be read are
  // left at their constructed defaults); nothing otherwise.
  std::variant<std::monostate, GameSave1, GameSave2, GameSave3, GameSave4> record;
  // Problems found; "missing" problems name the members that the version's load or migration
  // needs (see SaveJson::Read).
  std::vector<SaveProblem> problems;
  // The file holds nothing but white space.
  bool empty = false;
};

}  // namespace zk
