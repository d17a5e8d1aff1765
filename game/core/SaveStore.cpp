/*
 * Turns the bytes of a save file into a complete version-4 record and writes such records back.
 * LoadSave reads the file and hands its bytes to ReadSave, which parses them, steps an older
 * record through ConvertSave, fills gaps with Repair and removes doubled vehicles. The outcome
 * then decides what LoadSave does with the file on disk: leave it, copy it or move it aside.
 * WriteSave does not see the report, so its caller has to respect mayReplace.
 */
#include "game/core/SaveStore.h"

#include <chrono>
#include <string>
#include <unordered_map>

#include "game/core/FileIO.h"
#include "game/core/SaveJson.h"

namespace zk {

// The cast to whole seconds drops the fraction, so 1.9 s after the epoch counts as 1.
std::int64_t SaveStore::SystemNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Parses the whole file as ReadSave does, but without repair, migration or keeping a copy. A
// failed read and an exception, such as running out of memory, both come back as -1.
int SaveStore::GetSaveVersion(const std::filesystem::path& folder) const {
  const FileIO::ReadResult file = FileIO::ReadFile(FilePath(folder), kMaxFileBytes, false);
  if (file.status != FileIO::ReadStatus::Ok) return -1;
  try {
    return SaveJson::Read(file.bytes).saveVersion;
  } catch (...) {
    return -1;
  }
}

SaveLoadResult SaveStore::ReadSave(std::string_view bytes) const {
  SaveLoadResult result;
  SaveFileContent content = SaveJson::Read(bytes);
  SaveReport& report = result.report;
  report.saveVersion = content.saveVersion;
  report.problems = std::move(content.problems);

  // Without a record the version is tested first, so 5 gives NewPlayerNewerVersion even if
  // problems were listed. Then -1 or any problem gives NewPlayerUnreadable, and what remains, such
  // as 0 without problems, gives NewPlayerNoVersion.
  if (std::holds_alternative<std::monostate>(content.record)) {
    if (content.saveVersion > saveVersion)
      report.outcome = SaveOutcome::NewPlayerNewerVersion;
    else if (content.saveVersion == -1 || !report.problems.empty())
      report.outcome = SaveOutcome::NewPlayerUnreadable;
    else
      report.outcome = SaveOutcome::NewPlayerNoVersion;
    return result;
  }

  GameSave4 record;
  if (auto* v4 = std::get_if<GameSave4>(&content.record)) {
    record = std::move(*v4);
  } else {
    OldGameSave old;
    // At most one of these three matches, since the variant holds a single alternative; `old` then
    // carries that record into the chain.
    if (auto* v1 = std::get_if<GameSave1>(&content.record)) old = std::move(*v1);
    if (auto* v2 = std::get_if<GameSave2>(&content.record)) old = std::move(*v2);
    if (auto* v3 = std::get_if<GameSave3>(&content.record)) old = std::move(*v3);
    std::optional<GameSave4> converted = ConvertSave(std::move(old));
    if (!converted) {  // can't happen: every old record converts
      report.outcome = SaveOutcome::NewPlayerUnreadable;
      return result;
    }
    record = std::move(*converted);
  }
  // Runs on migrated records too and reports nothing itself: a gap counts as a problem only if
  // SaveJson::Read listed it.
  Repair(record);
  // Must come before the outcome is chosen, because it can add problems: a version-4 file with two
  // vehicles for slot 0 ends as Repaired, not Loaded, and LoadSave then keeps a copy.
  DropSupersededVehicles(record, report.problems);
  if (report.problems.empty())
    report.outcome =
        content.saveVersion == saveVersion ? SaveOutcome::Loaded : SaveOutcome::Migrated;
  else
    report.outcome = SaveOutcome::Repaired;
  result.record = std::move(record);
  return result;
}

SaveLoadResult SaveStore::LoadSave(const std::filesystem::path& folder) const {
  SaveLoadResult result;
  SaveReport& report = result.report;
  const std::filesystem::path path = FilePath(folder);
  // The file is set aside under a new name before a new player starts (a rename needs neither
  // free space nor read permission); when that fails, no save may replace it.
  auto keepAside = [&](std::string_view tag) {
    report.keptCopy = FileIO::KeepAside(path, tag);
    report.mayReplace = report.keptCopy.has_value();
  };
  try {
    FileIO::ReadResult file = FileIO::ReadFile(path, kMaxFileBytes, /*followLinks=*/false);
    if (file.status == FileIO::ReadStatus::NotFound) {
      report.outcome = SaveOutcome::NoFile;
      return result;
    }
    if (file.status != FileIO::ReadStatus::Ok) {
      // Unreadable, too large, or not a plain file (a link is never followed): a new player.
      report.outcome = SaveOutcome::NewPlayerUnreadable;
      report.problems.push_back(
          SaveProblem{SaveProblem::Kind::NotJson, "",
                      (file.status == FileIO::ReadStatus::TooLarge ? "the file is too large: "
                                                                   : "the file can't be read: ") +
                          file.error});
      keepAside("damaged");
      return result;
    }
    // Replaces the whole result, report included, so keptCopy and mayReplace have to be set after
    // it.
    result = ReadSave(file.bytes);
    const SaveOutcome o = result.report.outcome;
    if (o == SaveOutcome::Repaired) {
      // The repaired record is loaded and will replace the file: keep a copy first, or at least a
      // second name for it.
      report.keptCopy = FileIO::KeepCopy(path, file.bytes, "damaged");
      if (!report.keptCopy) report.keptCopy = FileIO::KeepLink(path, "damaged");
      report.mayReplace = report.keptCopy.has_value();
    } else if (o == SaveOutcome::NewPlayerNewerVersion) {
      keepAside("newer");
    } else if (o == SaveOutcome::NewPlayerNoVersion ||
               (o == SaveOutcome::NewPlayerUnreadable && !file.bytes.empty())) {
      keepAside("damaged");
    }
  } catch (...) {
    // Out of memory on an absurd file: a new player rather than a crash, the file kept aside.
    result = SaveLoadResult{};
    // `report` still refers to result.report, since the assignment above replaced the value in
    // place; anything found before the exception is discarded.
    report.outcome = SaveOutcome::NewPlayerUnreadable;
    report.problems.push_back(
        SaveProblem{SaveProblem::Kind::NotJson, "", "the file could not be read into memory"});
    keepAside("damaged");
  }
  return result;
}

bool SaveStore::WriteSave(const std::filesystem::path& folder, const GameSave4& record) const {
  try {
    if (record.saveVersion == saveVersion)
      return FileIO::WriteFileAtomic(FilePath(folder), SaveJson::Write(record));
    // The caller's record is const, so another version number is corrected in a copy; a record
    // already at 4 is written without that cost.
    GameSave4 copy = record;
    copy.saveVersion = saveVersion;
    return FileIO::WriteFileAtomic(FilePath(folder), SaveJson::Write(copy));
  } catch (...) {
    return false;
  }
}

bool SaveStore::Clear(const std::filesystem::path& folder) const {
  const std::filesystem::path path = FilePath(folder);
  FileIO::DeleteFileAt(FileIO::TempPathFor(path));
  return FileIO::DeleteFileAt(path);
}

// A version-1 record takes three passes: 1 to 2, 2 to 3, then 3 to 4, which returns. Each step
// takes its argument by value, so the old record is moved out before the assignment replaces the
// alternative that v1 or v2 points into.
std::optional<GameSave4> SaveStore::ConvertSave(OldGameSave old) const {
  for (;;) {
    if (auto* v1 = std::get_if<GameSave1>(&old)) {
      old = ConvertSave1ToSave2(std::move(*v1));
    } else if (auto* v2 = std::get_if<GameSave2>(&old)) {
      old = ConvertSave2ToSave3(std::move(*v2));
    } else if (auto* v3 = std::get_if<GameSave3>(&old)) {
      return ConvertSave3toSave4(std::move(*v3));
    } else {
      return std::nullopt;
    }
  }
}

GameSave2 SaveStore::ConvertSave1ToSave2(GameSave1 old) const {
  GameSave2 s;
  s.saveVersion = 2;
  s.selectedLanguage = std::move(old.selectedLanguage);
  s.hasAgreedToTerms = old.hasAgreedToTerms;
  s.selectedVehiclePosition = old.selectedVehiclePosition;
  s.coinCount = old.coinCount;
  // A player who had agreed gets 0. Otherwise the injected clock is asked, or SystemNow when now_
  // is empty, because calling an empty std::function throws.
  s.lastLaunchTimestamp = old.hasAgreedToTerms ? 0 : (now_ ? now_() : SystemNow());
  s.inventory = std::move(old.inventory);
  // A missing inventory stays missing here; Repair creates it later, also with ownedSlots 0.
  if (s.inventory) s.inventory->ownedSlots = 0;
  s.results = std::move(old.results);
  s.vehicles = std::move(old.vehicles);
  return s;
}

GameSave3 SaveStore::ConvertSave2ToSave3(GameSave2 old) {
  GameSave3 s;
  s.saveVersion = 3;
  s.selectedLanguage = std::move(old.selectedLanguage);
  s.hasAgreedToTerms = old.hasAgreedToTerms;
  s.selectedVehiclePosition = old.selectedVehiclePosition;
  s.coinCount = old.coinCount;
  s.lastLaunchTimestamp = old.lastLaunchTimestamp;
  s.vehicles = std::move(old.vehicles);
  s.inventory = std::move(old.inventory);
  // Stands in for missing results, so the loop and LoadOldStats see an empty map. `results` may
  // refer into `old`, so old.results must not be moved from before both have run.
  const OrderedMap<LevelDNA> noResults;
  const OrderedMap<LevelDNA>& results = old.results ? *old.results : noResults;
  Unlocks unlocks;
  // Both lists exist even when nothing is unlocked; no cup is derived from the results, so the cup
  // list stays empty.
  unlocks.unlockedSingleRaceLevels.emplace();
  unlocks.unlockedCups.emplace();
  auto& levels = *unlocks.unlockedSingleRaceLevels;
  for (const auto& [name, level] : results) {
    if (level.isLocked) continue;
    bool listed = false;
    // The search keeps each name once, in the order of the results: A unlocked, B locked and C
    // unlocked give A, C.
    for (const auto& l : levels) listed = listed || l == name;
    if (!listed) levels.push_back(name);
  }
  s.unlocks = std::move(unlocks);
  Stats stats;
  stats.LoadOldStats(results);
  s.stats = std::move(stats);
  return s;
}

GameSave4 SaveStore::ConvertSave3toSave4(GameSave3 old) {
  GameSave4 s;
  s.saveVersion = 4;
  s.selectedLanguage = std::move(old.selectedLanguage);
  s.hasAgreedToTerms = old.hasAgreedToTerms;
  s.selectedVehiclePosition = old.selectedVehiclePosition;
  s.coinCount = old.coinCount;
  s.lastLaunchTimestamp = old.lastLaunchTimestamp;
  s.vehicles = std::move(old.vehicles);
  s.unlocks = std::move(old.unlocks);
  s.inventory = std::move(old.inventory);
  // Besides the version, the one member not taken from the old record: it starts with no viewed
  // keys.
  s.seasonalEvents = SeasonalEvents{};
  s.stats = std::move(old.stats);
  return s;
}

void SaveStore::DropSupersededVehicles(GameSave4& record, std::vector<SaveProblem>& problems) {
  if (!record.vehicles) return;
  std::vector<VehicleDNA>& vehicles = *record.vehicles;
  std::unordered_map<int, std::size_t> lastAt;
  // Later entries overwrite earlier ones, leaving the last index for each slot. Slots 0, 1, 0 give
  // slot 0 at index 2 and slot 1 at index 1: two entries for three vehicles, so index 0 is dropped
  // and the others keep their order. Equal sizes mean no duplicates, and the list is left
  // untouched.
  for (std::size_t k = 0; k < vehicles.size(); ++k) lastAt[vehicles[k].saveSlotPosition] = k;
  if (lastAt.size() == vehicles.size()) return;
  std::vector<VehicleDNA> kept;
  kept.reserve(lastAt.size());
  for (std::size_t k = 0; k < vehicles.size(); ++k) {
    const int pos = vehicles[k].saveSlotPosition;
    if (lastAt[pos] == k) {
      kept.push_back(std::move(vehicles[k]));
    } else {
      // k is the index before anything is removed, so the path points into the list as it came in:
      // "/vehicles/0" in the example above.
      problems.push_back(
          SaveProblem{SaveProblem::Kind::Duplicate, "/vehicles/" + std::to_string(k),
                      "a later vehicle for slot " + std::to_string(pos) + " replaces this one"});
    }
  }
  vehicles = std::move(kept);
}

// Each member is created only when absent, so a second call changes nothing. Parents come before
// their lists, since the lists are reached by dereferencing them.
void SaveStore::Repair(GameSave4& g) {
  if (!g.vehicles) g.vehicles.emplace();
  if (!g.unlocks) g.unlocks.emplace();
  if (!g.unlocks->unlockedSingleRaceLevels) g.unlocks->unlockedSingleRaceLevels.emplace();
  if (!g.unlocks->unlockedCups) g.unlocks->unlockedCups.emplace();
  if (!g.inventory) {
    g.inventory.emplace();
    g.inventory->ownedSlots = 0;
  }
  InventoryDNA& inv = *g.inventory;
  // Runs for a new and an existing inventory alike, so a partly filled one gains just the lists it
  // lacks.
  for (auto* list :
       {&inv.ownedBodies, &inv.ownedWheels, &inv.ownedStickers, &inv.ownedHelmets, &inv.ownedParts})
    if (!*list) list->emplace();
  if (!g.seasonalEvents) g.seasonalEvents.emplace();
  if (!g.stats) g.stats.emplace();
}

}  // namespace zk
