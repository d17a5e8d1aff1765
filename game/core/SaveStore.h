#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "game/core/GameSave1.h"
#include "game/core/GameSave2.h"
#include "game/core/GameSave3.h"
#include "game/core/GameSave4.h"
#include "game/core/SaveLoadResult.h"

namespace zk {

// An older save record, or none, as ConvertSave takes it.
using OldGameSave = std::variant<std::monostate, GameSave1, GameSave2, GameSave3>;

// The save store without the engine: load logic, the migration chain v1 → v2 → v3 →
// v4 and writing a version-4 record, on a folder (the private files folder). `DataManager` wraps
// it: Load() = LoadSave(FileIO::GetPersistentPath()), then PlayerData::Load(*record, …) or
// InitNewUserData(); Save() = WriteSave(folder, PlayerData::Save(saveVersion, position));
// ClearData() = Clear(folder), ClearAll, Save().
//
// Damaged files and failed writes:
// - Writing goes through FileIO::WriteFileAtomic: a failed save leaves the previous file intact.
// - A file that is not valid JSON, has values of the wrong type, or lacks members that loading
//   needs is kept beside the save as "gameSave.damaged-<n>.json" (a copy, or a hard link when
//   there is no room for one; never overwriting an earlier one); every member that can be read is
//   recovered (a missing list becomes empty, a missing record new, a missing inventory has no
//   bought slots), and the result is loaded.
// - When a new player starts over a file (nothing readable, no "saveVersion" or one below 1, a
//   file that can't be read, one over kMaxFileBytes, or a link, folder or device in its place,
//   which is never followed), the file is renamed aside first: "gameSave.damaged-<n>.json", or
//   "gameSave.newer-<n>.json" for a newer version, so a downgrade loses nothing.
// - A file that could not be kept aside is never replaced: the report says so (mayReplace).
//   Only an empty file is started over without keeping it.
// Nothing here throws (except std::bad_alloc from ReadSave) or logs.
class SaveStore {
 public:
  static constexpr int saveVersion = 4;  // written, and read without migration
  static constexpr std::string_view fileName = "gameSave.json";
  // Files longer than this are not read. A save with twenty painted vehicles is about 3 MB (six
  // slots is the most a player can have), one with twenty paint jobs of pure noise about 14 MB.
  // Reading takes about twice the file's size for a real save and at most about 15 times for a
  // hostile one (measured by bench/save_bench), so a load never needs more than some 250 MB.
  static constexpr std::size_t kMaxFileBytes = 16u << 20;

  // Unix seconds now (UTC); ConvertSave1ToSave2 stamps a player who had not agreed with it.
  using Clock = std::function<std::int64_t()>;
  static std::int64_t SystemNow();

  explicit SaveStore(Clock now = SystemNow) : now_(std::move(now)) {}

  std::filesystem::path FilePath(const std::filesystem::path& folder) const {
    return folder / std::filesystem::path(fileName);
  }

  // GetSaveVersion: the file's "saveVersion", 0 when absent, -1 when there is no record.
  int GetSaveVersion(const std::filesystem::path& folder) const;

  // LoadSave on the file in `folder`, with the safety rules: the record to load (or
  // nothing: a new player) and the report, whose keptCopy tells where a damaged or newer file was
  // kept. A migrated record is not written back; that happens at the next WriteSave.
  SaveLoadResult LoadSave(const std::filesystem::path& folder) const;

  // Writes `record` as "gameSave.json" in `folder` (always with saveVersion 4), atomically.
  // false when the write failed; the previous file is then intact.
  bool WriteSave(const std::filesystem::path& folder, const GameSave4& record) const;

  // Deletes "gameSave.json" (and a temporary file left by a crash); true when none is left.
  // Kept copies of damaged files stay.
  bool Clear(const std::filesystem::path& folder) const;

  // The load logic alone, on a file's bytes: probe, read, repair, migrate. No file work, no copy.
  // This is what `zksave migrate` prints and what the fuzz target exercises.
  SaveLoadResult ReadSave(std::string_view bytes) const;

  // ConvertSave: steps through the chain to version 4; nothing for no record.
  std::optional<GameSave4> ConvertSave(OldGameSave old) const;
  GameSave2 ConvertSave1ToSave2(GameSave1 old) const;
  static GameSave3 ConvertSave2ToSave3(GameSave2 old);
  static GameSave4 ConvertSave3toSave4(GameSave3 old);

  // Fills every member that loading needs and the record lacks: vehicles, the unlock lists and
  // the inventory lists empty, seasonalEvents and stats new, a missing inventory with ownedSlots
  // 0. A complete record is left unchanged.
  static void Repair(GameSave4& record);
  // Of several vehicles for one slot position only the last is loaded (the one the player sees):
  // the earlier ones are removed and reported, so the file is kept aside and a deleted vehicle
  // can't come back from them.
  static void DropSupersededVehicles(GameSave4& record, std::vector<SaveProblem>& problems);

 private:
  Clock now_;
};

}  // namespace zk
