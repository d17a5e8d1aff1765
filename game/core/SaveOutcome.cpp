/*
 * Maps a load outcome to fixed text. The switch has no default, so a value outside the enum leaves
 * it and gets "?", and the caller always receives a valid string.
 */
#include "game/core/SaveOutcome.h"

namespace zk {

const char* SaveOutcomeName(SaveOutcome outcome) {
  switch (outcome) {
    case SaveOutcome::NoFile:
      return "no file";
    case SaveOutcome::Loaded:
      return "loaded";
    case SaveOutcome::Migrated:
      return "migrated";
    case SaveOutcome::Repaired:
      return "repaired";
    case SaveOutcome::NewPlayerNoVersion:
      return "new player (no saveVersion)";
    case SaveOutcome::NewPlayerNewerVersion:
      return "new player (newer saveVersion)";
    case SaveOutcome::NewPlayerUnreadable:
      return "new player (unreadable)";
  }
  return "?";
}

}  // namespace zk
