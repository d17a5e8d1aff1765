#pragma once

namespace zk {

// What loading a save file came to, with the repairs for damaged files.
enum class SaveOutcome {
  NoFile,                 // no file or no folder: a new player
  Loaded,                 // a version-4 file read as it is
  Migrated,               // a version 1–3 file read as it is and migrated to version 4
  Repaired,               // problems found; every readable member recovered; a copy was kept
  NewPlayerNoVersion,     // a JSON object without "saveVersion" (or with a version below 1)
  NewPlayerNewerVersion,  // "saveVersion" above 4: a new player; a copy was kept
  NewPlayerUnreadable,    // nothing could be read (not JSON, not an object, bad version): a
                          // new player; a copy was kept unless the file was empty
};

// A short English name ("loaded", "migrated", …) for tools and tests.
const char* SaveOutcomeName(SaveOutcome outcome);

}  // namespace zk
