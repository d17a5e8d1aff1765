// The migration chain v1 → v2 → v3 → v4 and its edge cases.
#include <gtest/gtest.h>

#include <string>

#include "game/core/SaveJson.h"
#include "game/core/SaveStore.h"
#include "tests/game/core/SaveTestUtil.h"

namespace zk {
namespace {

// Feeds save texts of versions 1 to 4 to SaveStore::ReadSave and checks the version-4 record and
// the report that come back, then runs the single conversions on records built in code. Store()
// supplies a store whose clock always returns this constant, so a timestamp taken from the clock
// can be told from one read from a file. Inventory() supplies the text fragment that many of the
// saves share, and Problems() turns a report into a failure message. The outcome matters as much
// as the record: Migrated means that nothing had to be filled in, Repaired that something was.
constexpr std::int64_t kNow = 1700000000;

// Each call builds a new store, so no state passes from one test to the next. The lambda needs no
// capture because kNow is a constant at namespace scope.
SaveStore Store() {
  return SaveStore([] { return kNow; });
}

// Gives an empty string for a load without problems, so it can be streamed into an expectation
// unconditionally.
std::string Problems(const SaveLoadResult& r) {
  std::string s;
  for (const auto& p : r.report.problems) s += p.ToString() + "\n";
  return s;
}

// A fragment, not a whole JSON text: the caller adds the outer braces and the commas around it.
// SLOTS is not valid JSON, so the fragment must go through Inventory() before it is parsed.
const char* kInventory = R"("inventory": {"ownedBodies": ["B"], "ownedWheels": ["W"],
  "ownedStickers": [], "ownedHelmets": ["H"], "ownedParts": [], "ownedSlots": SLOTS})";

// The 5 is the length of "SLOTS". The search is case-sensitive and so passes over "ownedSlots":
// Inventory(12) ends in "ownedSlots": 12}.
std::string Inventory(int slots) {
  std::string s = kInventory;
  s.replace(s.find("SLOTS"), 5, std::to_string(slots));
  return s;
}

// Whole files of each older version migrate to exactly the expected version-4 text.
TEST(SaveMigration, GoldenFilesOfEachVersion) {
  // Each name needs a pair of data files, such as v2.json and v2.migrated.json. The written text
  // is compared byte for byte, so a change in member order or number format fails here too, not
  // just a wrong value.
  for (const char* name : {"v1_agreed", "v1_not_agreed", "v2", "v3"}) {
    const auto dir = test::SavesDataDir();
    const auto r = Store().ReadSave(test::ReadBytes(dir / (std::string(name) + ".json")));
    EXPECT_EQ(r.report.outcome, SaveOutcome::Migrated) << name << Problems(r);
    // ASSERT rather than EXPECT, since the next statement dereferences the record.
    ASSERT_TRUE(r.record) << name;
    EXPECT_EQ(SaveJson::Write(*r.record),
              test::ReadBytes(dir / (std::string(name) + ".migrated.json")))
        << name;
  }
}

TEST(SaveMigration, Version1TimestampDependsOnConsent) {
  struct Case {
    bool agreed;
    std::int64_t timestamp;
  };
  // A player who has agreed gets 0, one who has not gets the store's clock. A fixed clock is what
  // allows an exact comparison in the second case.
  for (const Case c : {Case{true, 0}, Case{false, kNow}}) {
    const std::string text = std::string(R"({"saveVersion": 1, "hasAgreedToTerms": )") +
                             (c.agreed ? "true" : "false") + ", " + Inventory(1) + "}";
    const auto r = Store().ReadSave(text);
    ASSERT_TRUE(r.record);
    EXPECT_EQ(r.record->lastLaunchTimestamp, c.timestamp) << c.agreed;
    EXPECT_EQ(r.record->hasAgreedToTerms, c.agreed);
  }
}

TEST(SaveMigration, Version1IgnoresATimestampMember) {
  // Version 1 has no "lastLaunchTimestamp": one in the file is an unknown member.
  const auto r = Store().ReadSave(R"({"saveVersion": 1, "hasAgreedToTerms": true,
    "lastLaunchTimestamp": 123, )" +
                                  Inventory(1) + "}");
  ASSERT_TRUE(r.record);
  // The value comes from the consent rule alone: agreed gives 0. A result of 123 would mean that
  // the file's member had leaked into the migration.
  EXPECT_EQ(r.record->lastLaunchTimestamp, 0);
}

TEST(SaveMigration, OwnedSlotsZeroFromVersion1KeptFromVersion2And3) {
  struct Case {
    int version;
    int slotsInFile;
    int slotsAfter;
  };
  // Each row is version, slots in the file, slots after loading. Version 1 drops the number
  // whatever it is (5 becomes 0), while version 2 keeps it (5 stays 5). The version-4 row goes
  // through no conversion and guards the plain load.
  const Case cases[] = {{1, 0, 0}, {1, 1, 0}, {1, 5, 0}, {2, 0, 0}, {2, 1, 1},
                        {2, 5, 5}, {3, 0, 0}, {3, 3, 3}, {4, 3, 3}};
  for (const auto& c : cases) {
    // One text carries the members of all four versions. Those that a version doesn't know are
    // ignored without being reported, which is why LoadsAsItIs() must hold for each row.
    std::string text = "{\"saveVersion\": " + std::to_string(c.version) + ", " +
                       Inventory(c.slotsInFile) +
                       R"(, "results": {}, "vehicles": [], "unlocks": {"unlockedSingleRaceLevels":
      [], "unlockedCups": []}, "stats": {}, "seasonalEvents": {}})";
    const auto r = Store().ReadSave(text);
    ASSERT_TRUE(r.record) << c.version;
    EXPECT_TRUE(r.report.LoadsAsItIs()) << c.version << Problems(r);
    EXPECT_EQ(r.record->inventory->ownedSlots, c.slotsAfter) << c.version << " " << c.slotsInFile;
    EXPECT_EQ(r.record->inventory->ownedBodies, std::vector<std::string>{"B"});
  }
  // Absent "ownedSlots": the constructed 1, then 0 from version 1.
  const auto v1 = Store().ReadSave(R"({"saveVersion": 1, "inventory": {"ownedBodies": [],
    "ownedWheels": [], "ownedStickers": [], "ownedHelmets": [], "ownedParts": []}})");
  EXPECT_EQ(v1.record->inventory->ownedSlots, 0);
  const auto v2 = Store().ReadSave(R"({"saveVersion": 2, "results": {}, "vehicles": [],
    "inventory": {"ownedBodies": [], "ownedWheels": [], "ownedStickers": [], "ownedHelmets": [],
    "ownedParts": []}})");
  EXPECT_EQ(v2.record->inventory->ownedSlots, 1);
}

TEST(SaveMigration, ResultsBecomeUnlocksAndStatsInMapOrder) {
  // Both versions must give the same result, because the step from 1 to 2 copies the results
  // unchanged and the step from 2 to 3 turns them into unlocks and statistics. The names are
  // deliberately unsorted: a sorting map would put "Alpha" before "Zeta". "Alpha" and "alpha" are
  // two different keys.
  for (int version : {1, 2}) {
    const std::string text = "{\"saveVersion\": " + std::to_string(version) +
                             R"(, "vehicles": [], "results": {
      "Zeta": {"StarCount": 2, "CoinsCollected": 11, "FastestTime": 30.5, "HighestPosition": 2,
               "isLocked": false, "levelCompleteCount": 4},
      "Alpha": {"StarCount": 1, "CoinsCollected": 3, "FastestTime": 0.1, "HighestPosition": 5,
                "isLocked": true, "levelCompleteCount": 7},
      "alpha": {"isLocked": false},
      "Mid": {"StarCount": 3, "isLocked": false, "levelCompleteCount": 0}}, )" +
                             Inventory(2) + "}";
    const auto r = Store().ReadSave(text);
    ASSERT_TRUE(r.record) << version;
    EXPECT_EQ(r.report.outcome, SaveOutcome::Migrated) << Problems(r);
    const GameSave4& g = *r.record;
    // Unlocked: the unlocked levels in the map's order; a locked level is not unlocked.
    EXPECT_EQ(g.unlocks->unlockedSingleRaceLevels,
              (std::vector<std::string>{"Zeta", "alpha", "Mid"}));
    EXPECT_EQ(g.unlocks->unlockedCups, std::vector<std::string>{});
    // Statistics: every level, locked or not, in the map's order.
    std::vector<std::string> names;
    for (const auto& [name, s] : g.stats->levelStats) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"Zeta", "Alpha", "alpha", "Mid"}));
    // "levelCompleteCount" fills the first two fields, then come stars, position, time and coins.
    // For "Zeta" that is 4, 4, 2, 2, 30.5 and 11.
    EXPECT_EQ(*g.stats->levelStats.Find("Zeta"), (LevelStats{4, 4, 2, 2, 30.5f, 11}));
    EXPECT_EQ(*g.stats->levelStats.Find("Alpha"), (LevelStats{7, 7, 1, 5, 0.1f, 3}));
    // Only "isLocked" was given, so every statistic takes its default, and the outcome above is
    // still Migrated: absent members of a result are not reported as problems.
    EXPECT_EQ(*g.stats->levelStats.Find("alpha"), (LevelStats{}));
    // Zero completions still make an entry here, and "Mid" is also in the unlocked list above:
    // unlocking follows "isLocked", not the number of plays.
    EXPECT_EQ(*g.stats->levelStats.Find("Mid"), (LevelStats{0, 0, 3, 0, 0.0f, 0}));
    // The old results describe levels only, so there is nothing to derive cup or vehicle
    // statistics from.
    EXPECT_TRUE(g.stats->cupStats.empty());
    EXPECT_TRUE(g.stats->vehicleStats.empty());
    EXPECT_TRUE(g.seasonalEvents->viewedEventKeys.empty());
  }
}

TEST(SaveMigration, RepeatedResultNameCountsOnce) {
  // A map's keys are unique: a name repeated in the file is one entry, its last value.
  const auto r = Store().ReadSave(R"({"saveVersion": 2, "vehicles": [], "results": {
    "L": {"isLocked": false, "levelCompleteCount": 1},
    "L": {"isLocked": false, "levelCompleteCount": 9}}, )" +
                                  Inventory(0) + "}");
  ASSERT_TRUE(r.record);
  EXPECT_EQ(r.record->unlocks->unlockedSingleRaceLevels, std::vector<std::string>{"L"});
  ASSERT_EQ(r.record->stats->levelStats.size(), 1u);
  // The second value replaces the first: 9, neither 1 nor the sum 10.
  EXPECT_EQ(r.record->stats->levelStats.Find("L")->numPlays, 9);
}

TEST(SaveMigration, Version1StartsWithEmptyResultsAndVehicles) {
  const auto r = Store().ReadSave(R"({"saveVersion": 1, )" + Inventory(0) + "}");
  // Migrated, not Repaired: version 1 may leave out "results" and "vehicles", whereas from version
  // 2 on a missing "vehicles" is reported.
  EXPECT_EQ(r.report.outcome, SaveOutcome::Migrated) << Problems(r);
  ASSERT_TRUE(r.record);
  EXPECT_TRUE(r.record->vehicles->empty());
  EXPECT_TRUE(r.record->unlocks->unlockedSingleRaceLevels->empty());
  EXPECT_TRUE(r.record->stats->levelStats.empty());
  EXPECT_TRUE(r.record->IsComplete());
}

TEST(SaveMigration, Version3CopiesEverythingAndAddsSeasonalEvents) {
  const auto dir = test::SavesDataDir();
  const auto v3 = Store().ReadSave(test::ReadBytes(dir / "v3.json"));
  ASSERT_TRUE(v3.record);
  const GameSave4& g = *v3.record;
  EXPECT_EQ(g.saveVersion, 4);
  EXPECT_EQ(g.selectedLanguage, "ja");
  EXPECT_EQ(g.selectedVehiclePosition, 2);
  EXPECT_EQ(g.coinCount, 990);
  // The file's own timestamp, which differs from kNow: the clock plays no part when migrating from
  // version 3.
  EXPECT_EQ(g.lastLaunchTimestamp, 1680000000);
  EXPECT_EQ(g.unlocks->unlockedCups, std::vector<std::string>{"Cup_Sunny"});
  EXPECT_EQ(g.stats->vehicleStats.Find("Vehicle_Slot_2")->cupStats.Find("Cup_Sunny")->numWins, 1);
  EXPECT_EQ(g.seasonalEvents, SeasonalEvents{});
  // "seasonalEvents" in a version-3 file is not part of that version: ignored.
  const auto withKeys = Store().ReadSave(R"({"saveVersion": 3, "vehicles": [], "unlocks": {
    "unlockedSingleRaceLevels": [], "unlockedCups": []}, "stats": {}, "seasonalEvents": {
    "viewedEventKeys": ["k"]}, )" + Inventory(1) +
                                         "}");
  ASSERT_TRUE(withKeys.record);
  EXPECT_TRUE(withKeys.record->seasonalEvents->viewedEventKeys.empty());
}

TEST(SaveMigration, StepByStep) {
  const SaveStore store = Store();
  GameSave1 v1;
  v1.saveVersion = 1;
  v1.selectedLanguage = "en";
  v1.coinCount = 7;
  v1.selectedVehiclePosition = 1;
  // The values differ from one another so that a swapped field shows up. They are stars 1, coins
  // 2, time 3.5, position 4, not locked, completed 5 times, and they return below as {5, 5, 1, 4,
  // 3.5, 2}.
  v1.results.Set("L", LevelDNA{1, 2, 3.5f, 4, false, 5});
  v1.vehicles = {VehicleDNA{}};
  v1.inventory = InventoryDNA{};
  // Neither 0 nor the constructed 1, so the reset to 0 in the first step can't pass by accident.
  v1.inventory->ownedSlots = 9;

  // The only step called on a store object: it needs the clock, as the consent flag was left unset
  // above. The two later steps are static and depend on their argument alone.
  const GameSave2 v2 = store.ConvertSave1ToSave2(v1);
  EXPECT_EQ(v2.saveVersion, 2);
  EXPECT_EQ(v2.selectedLanguage, "en");
  EXPECT_EQ(v2.coinCount, 7);
  EXPECT_EQ(v2.selectedVehiclePosition, 1);
  EXPECT_EQ(v2.lastLaunchTimestamp, kNow);
  EXPECT_EQ(v2.inventory->ownedSlots, 0);
  EXPECT_EQ(v2.results, v1.results);
  EXPECT_EQ(v2.vehicles, v1.vehicles);

  const GameSave3 v3 = SaveStore::ConvertSave2ToSave3(v2);
  EXPECT_EQ(v3.saveVersion, 3);
  EXPECT_EQ(v3.lastLaunchTimestamp, kNow);
  EXPECT_EQ(v3.unlocks->unlockedSingleRaceLevels, std::vector<std::string>{"L"});
  EXPECT_EQ(*v3.stats->levelStats.Find("L"), (LevelStats{5, 5, 1, 4, 3.5f, 2}));

  const GameSave4 v4 = SaveStore::ConvertSave3toSave4(v3);
  EXPECT_EQ(v4.saveVersion, 4);
  EXPECT_EQ(v4.stats, v3.stats);
  EXPECT_EQ(v4.unlocks, v3.unlocks);
  EXPECT_EQ(v4.seasonalEvents, SeasonalEvents{});

  // ConvertSave enters the chain at the version it is given and runs the remaining steps. Starting
  // from version 1 reads the clock again, so the equality also relies on the clock being fixed.
  EXPECT_EQ(store.ConvertSave(v1), v4);
  EXPECT_EQ(store.ConvertSave(v2), v4);
  EXPECT_EQ(store.ConvertSave(v3), v4);
  EXPECT_FALSE(store.ConvertSave(OldGameSave{}));  // no record
}

// Members that a version's load or migration needs: absent → reported and repaired.
TEST(SaveMigration, MissingMembersPerVersion) {
  struct Case {
    const char* text;
    std::vector<std::string> missing;
  };
  // INV stands for a complete inventory.
  const std::vector<Case> cases = {
      {R"({"saveVersion": 1})", {"/inventory"}},
      {R"({"saveVersion": 1, "inventory": {"ownedBodies": []}})",
       {"/inventory/ownedWheels", "/inventory/ownedStickers", "/inventory/ownedHelmets",
        "/inventory/ownedParts"}},
      {R"({"saveVersion": 2})", {"/results", "/vehicles", "/inventory"}},
      {R"({"saveVersion": 2, "results": null, "vehicles": [], INV})", {"/results"}},
      {R"({"saveVersion": 3})", {"/vehicles", "/unlocks", "/inventory", "/stats"}},
      {R"({"saveVersion": 3, "vehicles": [], "stats": {}, "unlocks": {}, INV})",
       {"/unlocks/unlockedSingleRaceLevels", "/unlocks/unlockedCups"}},
      {R"({"saveVersion": 4})",
       {"/vehicles", "/unlocks", "/inventory", "/seasonalEvents", "/stats"}},
      {R"({"saveVersion": 4, "vehicles": [], "stats": {}, "seasonalEvents": {}, INV})",
       {"/unlocks"}},
      {R"({"saveVersion": 4, "vehicles": [], "stats": {}, "seasonalEvents": null, "unlocks": {
        "unlockedCups": []}, INV})",
       {"/unlocks/unlockedSingleRaceLevels", "/seasonalEvents"}},
  };
  for (const auto& c : cases) {
    std::string text = c.text;
    // Cases without the marker are used as they stand. The 3 is the length of "INV", and the
    // search doesn't match the lower-case "inventory".
    if (const auto at = text.find("INV"); at != std::string::npos)
      text.replace(at, 3, Inventory(1));
    const auto r = Store().ReadSave(text);
    std::vector<std::string> missing;
    for (const auto& p : r.report.problems) {
      // A null counts as missing, as in the case with "results": null.
      EXPECT_EQ(p.kind, SaveProblem::Kind::Missing) << text;
      missing.push_back(p.path);
    }
    // Comparing the lists checks their order as well. An absent parent is reported once, as
    // "/inventory", without a line for each of its members.
    EXPECT_EQ(missing, c.missing) << text;
    // One filled-in member is enough to make the outcome Repaired, even for an old version that
    // was also migrated.
    EXPECT_EQ(r.report.outcome, SaveOutcome::Repaired) << text;
    ASSERT_TRUE(r.record) << text;
    EXPECT_TRUE(r.record->IsComplete()) << text;
  }
  // A version-4 file without an inventory gets one with no items and no bought slots.
  const auto r = Store().ReadSave(R"({"saveVersion": 4, "coinCount": 3})");
  ASSERT_TRUE(r.record);
  EXPECT_EQ(r.record->coinCount, 3);
  // Differs from an inventory that is present but lacks "ownedSlots", which reads as 1 in version
  // 2.
  EXPECT_EQ(r.record->inventory->ownedSlots, 0);
  EXPECT_TRUE(r.record->inventory->ownedBodies->empty());
}

TEST(SaveMigration, RepairLeavesACompleteRecordUnchanged) {
  const auto r = Store().ReadSave(test::ReadBytes(test::SavesDataDir() / "golden_v4.json"));
  ASSERT_TRUE(r.record);
  GameSave4 g = *r.record;
  // Repair changes its argument in place, so it works on a copy and the loaded record stays as the
  // reference.
  SaveStore::Repair(g);
  EXPECT_EQ(g, *r.record);
}

}  // namespace
}  // namespace zk
