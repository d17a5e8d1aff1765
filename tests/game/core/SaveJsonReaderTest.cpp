// The save file reader: member matching, unknown and null members, the version probe,
// wrong types.
#include <gtest/gtest.h>

#include <string>

#include "game/core/SaveJson.h"
#include "game/core/SaveStore.h"

namespace zk {
namespace {

// The store gets a constant clock, so no expectation here can depend on when the test runs.
SaveLoadResult Read(const std::string& text) {
  return SaveStore([] { return std::int64_t{1700000000}; }).ReadSave(text);
}

// Compares kind and exact path but not the message, and doesn't mind further problems; tests that
// expect a single problem check the size of the list as well.
bool HasProblem(const SaveLoadResult& r, SaveProblem::Kind kind, const std::string& path) {
  for (const auto& p : r.report.problems)
    if (p.kind == kind && p.path == path) return true;
  return false;
}

// One problem per line, for use in failure messages.
std::string Problems(const SaveLoadResult& r) {
  std::string s;
  for (const auto& p : r.report.problems) s += p.ToString() + "\n";
  return s;
}

// A complete version-4 file around the given extra top-level members.
std::string V4(const std::string& members) {
  // The given members come last on purpose of the duplicate rule: a test that passes its own
  // "stats" or "vehicles" repeats a member already in this text, and of duplicates the last one
  // counts. Moving them to the front would let the empty defaults win.
  return R"({"saveVersion": 4, "vehicles": [], "unlocks": {"unlockedSingleRaceLevels": [],
    "unlockedCups": []}, "inventory": {"ownedBodies": [], "ownedWheels": [], "ownedStickers": [],
    "ownedHelmets": [], "ownedParts": []}, "seasonalEvents": {}, "stats": {})" +
         (members.empty() ? "" : ", " + members) + "}";
}

TEST(SaveJsonReader, CompleteMinimalFileLoadsAsItIs) {
  const auto r = Read(V4(""));
  EXPECT_EQ(r.report.outcome, SaveOutcome::Loaded) << Problems(r);
  EXPECT_EQ(r.report.saveVersion, 4);
  ASSERT_TRUE(r.record);
  EXPECT_TRUE(r.record->IsComplete());
  EXPECT_EQ(r.record->inventory->ownedSlots, 1);  // absent: the constructed default
  EXPECT_FALSE(r.record->selectedLanguage);       // absent: null
}

// Every case sets the coin count in one or two spellings, with values that differ, so the number
// read tells which member was taken. A result of 0 means that none matched.
TEST(SaveJsonReader, NamesMatchExactlyThenIgnoringCase) {
  struct Case {
    const char* members;
    int coins;
  };
  const Case cases[] = {
      {R"("coinCount": 5)", 5},
      {R"("COINCOUNT": 5)", 5},
      {R"("CoinCount": 5, "coinCount": 7)", 7},  // an exact match wins, even after
      {R"("coinCount": 7, "CoinCount": 5)", 7},  // … and before an inexact one
      {R"("COINCOUNT": 1, "Coincount": 2)", 2},  // of inexact ones the last
      {R"("coinCount": 1, "coinCount": 3)", 3},  // of duplicates the last
      {R"("coinCount ": 5)", 0},                 // other names don't match
      {R"("coin_count": 5)", 0},
  };
  for (const auto& c : cases) {
    const auto r = Read(V4(c.members));
    ASSERT_TRUE(r.record) << c.members;
    EXPECT_EQ(r.record->coinCount, c.coins) << c.members;
    // Inexact names, duplicates and unknown names are all accepted silently; none of them makes
    // the file count as damaged.
    EXPECT_TRUE(r.report.problems.empty()) << c.members << Problems(r);
  }
}

// Member names are misspelt in case at every level, from the top down to the cup stats inside a
// vehicle's stats. The version member is among them because the probe has to find it first: a file
// without a version yields no record at all.
TEST(SaveJsonReader, CaseInsensitiveMatchingReachesNestedRecordsAndTheProbe) {
  const auto r = Read(R"({"SAVEVERSION": 4, "Vehicles": [{"SaveSlotPosition": 3, "TeamId": "T",
    "PARTS": [{"Slot": 2, "ID": "P"}]}], "Unlocks": {"UnlockedSingleRaceLevels": ["L"],
    "unlockedcups": []}, "INVENTORY": {"OwnedBodies": ["B"], "ownedwheels": [],
    "OWNEDSTICKERS": [], "OwnedHelmets": [], "OwnedParts": [], "OwnedSlots": 4},
    "SeasonalEvents": {"ViewedEventKeys": ["k"]}, "Stats": {"LevelStats": {"L": {"NumPlays": 2,
    "FastestTime": 1.5}}, "CUPSTATS": {"C": {"NumWins": 1}}, "VehicleStats": {"V": {"CupStats":
    {"C": {"NumPlays": 9}}, "HasChanged": true}}}})");
  EXPECT_EQ(r.report.outcome, SaveOutcome::Loaded) << Problems(r);
  ASSERT_TRUE(r.record);
  const GameSave4& g = *r.record;
  EXPECT_EQ(g.saveVersion, 4);
  ASSERT_EQ(g.vehicles->size(), 1u);
  EXPECT_EQ((*g.vehicles)[0].saveSlotPosition, 3);
  EXPECT_EQ((*g.vehicles)[0].teamId, "T");
  EXPECT_EQ((*g.vehicles)[0].parts, (std::vector<PartSave>{PartSave{2, "P"}}));
  EXPECT_EQ(g.unlocks->unlockedSingleRaceLevels, std::vector<std::string>{"L"});
  EXPECT_EQ(g.inventory->ownedBodies, std::vector<std::string>{"B"});
  EXPECT_EQ(g.inventory->ownedSlots, 4);
  EXPECT_EQ(g.seasonalEvents->viewedEventKeys, std::vector<std::string>{"k"});
  EXPECT_EQ(g.stats->levelStats.Find("L")->numPlays, 2);
  // 1.5 has an exact binary form, so comparing floats with == is sound here.
  EXPECT_EQ(g.stats->levelStats.Find("L")->fastestTime, 1.5f);
  EXPECT_EQ(g.stats->cupStats.Find("C")->numWins, 1);
  EXPECT_EQ(g.stats->vehicleStats.Find("V")->cupStats.Find("C")->numPlays, 9);
  EXPECT_TRUE(g.stats->vehicleStats.Find("V")->hasChanged);
}

// Unlike member names, map keys are data, so "b" and "B" stay two entries. The file gives b=1,
// B=2, a=3, b=4; the second "b" overwrites the value but doesn't move the entry, hence b=4, B=2,
// a=3.
TEST(SaveJsonReader, MapKeysAreExactAndKeepFileOrder) {
  const auto r = Read(V4(R"("stats": {"cupStats": {"b": {"numPlays": 1}, "B": {"numPlays": 2},
    "a": {"numPlays": 3}, "b": {"numPlays": 4}}})"));
  ASSERT_TRUE(r.record);
  std::vector<std::pair<std::string, int>> got;
  for (const auto& [k, v] : r.record->stats->cupStats) got.emplace_back(k, v.numPlays);
  // A repeated key: the last value, at the first one's place.
  EXPECT_EQ(got, (std::vector<std::pair<std::string, int>>{{"b", 4}, {"B", 2}, {"a", 3}}));
}

// The same rule for repeated keys, at a size where lookups matter. The index runs from 0 to 199
// but keys are taken modulo 150, so L0 to L49 occur twice: L0 ends with 150 and L49 with 199,
// while L50 occurs once and keeps 50. That leaves 150 entries, still starting with L0.
TEST(SaveJsonReader, LargeMapsWithRepeatedKeys) {
  std::string levels;
  for (int i = 0; i < 200; ++i)
    levels += (i ? "," : "") + std::string("\"L") + std::to_string(i % 150) +
              "\": {\"numPlays\": " + std::to_string(i) + "}";
  const auto r = Read(V4("\"stats\": {\"levelStats\": {" + levels + "}}"));
  ASSERT_TRUE(r.record);
  const auto& m = r.record->stats->levelStats;
  ASSERT_EQ(m.size(), 150u);
  EXPECT_EQ(m.begin()->first, "L0");
  EXPECT_EQ(m.Find("L0")->numPlays, 150);
  EXPECT_EQ(m.Find("L49")->numPlays, 199);
  EXPECT_EQ(m.Find("L50")->numPlays, 50);
}

TEST(SaveJsonReader, UnknownMembersAreIgnored) {
  // Unknown members are placed at the top level, in a vehicle, in a part and in the stats. The
  // number that can't be parsed stands last, so all the members before it have been read when
  // parsing stops.
  const auto r = Read(V4(R"("futureThing": {"a": [1, 2, {"b": null}]}, "coinCount": 3,
    "vehicles": [{"teamId": "T", "colour": "red", "IsValid": "not even a bool", "parts": [
    {"slot": 1, "id": "P", "glow": true}]}], "stats": {"levelStats": {}, "extra": 5}, "x": 1e999999)"));
  // 1e999999 is beyond any double: nlohmann refuses it, which makes the text not JSON from there.
  ASSERT_TRUE(r.record);
  EXPECT_EQ(r.record->coinCount, 3);
  ASSERT_EQ(r.record->vehicles->size(), 1u);
  EXPECT_EQ((*r.record->vehicles)[0].parts, (std::vector<PartSave>{PartSave{1, "P"}}));
  EXPECT_TRUE(HasProblem(r, SaveProblem::Kind::NotJson, ""));
  // The unreadable number is the only problem; the unknown members and the text in "IsValid" add
  // none.
  EXPECT_EQ(r.report.problems.size(), 1u) << Problems(r);

  // The same idea without the oversized number. -1.5e300 still fits a double, so the text is valid
  // JSON and the file counts as loaded, not repaired.
  const auto clean = Read(V4(R"("futureThing": {"a": [1, 2, {"b": null}]}, "vehicles": [
    {"teamId": "T", "colour": "red", "IsValid": "not even a bool"}], "zz": -1.5e300)"));
  EXPECT_EQ(clean.report.outcome, SaveOutcome::Loaded) << Problems(clean);
}

// Validity is computed from the ids, so what the file says about it has no influence. The last
// variant would be a wrong type if the member were read at all, and the second would contradict
// the ids.
TEST(SaveJsonReader, IsValidIsNeverReadBack) {
  const std::string vehicle = R"("saveSlotPosition": 0, "teamId": "T", "bodyId": "B",
    "wheelFrontId": "F", "wheelBackId": "R", "helmetId": "H")";
  for (const char* isValid :
       {"", R"(, "IsValid": false)", R"(, "IsValid": true)", R"(, "isvalid": 7)"}) {
    const auto r = Read(V4("\"vehicles\": [{" + vehicle + isValid + "}]"));
    ASSERT_TRUE(r.record);
    EXPECT_TRUE(r.report.problems.empty()) << isValid << Problems(r);
    EXPECT_TRUE((*r.record->vehicles)[0].IsValid());
    const std::string written = SaveJson::Write(*r.record);
    // Writing puts the computed value back, even where the file said false.
    EXPECT_NE(written.find("\"IsValid\": true"), std::string::npos);
  }
}

// A null member leaves its default in place without a problem: 0 for the coin count, 1 for the
// owned slots, an empty list for the parts and null for the optional ones. This holds for members
// only; null as a list entry or as a map value is a wrong type, as the matrix below shows.
TEST(SaveJsonReader, NullReadsAsAbsent) {
  const auto r = Read(V4(R"("selectedLanguage": null, "coinCount": null, "vehicles": [{
    "teamId": null, "parts": null, "skinB64": null}], "inventory": {"ownedBodies": [],
    "ownedWheels": [], "ownedStickers": [], "ownedHelmets": [], "ownedParts": [],
    "ownedSlots": null})"));
  EXPECT_TRUE(r.report.problems.empty()) << Problems(r);
  ASSERT_TRUE(r.record);
  EXPECT_FALSE(r.record->selectedLanguage);
  EXPECT_EQ(r.record->coinCount, 0);
  EXPECT_FALSE((*r.record->vehicles)[0].teamId);
  EXPECT_TRUE((*r.record->vehicles)[0].parts.empty());
  EXPECT_FALSE((*r.record->vehicles)[0].skinB64);
  EXPECT_EQ(r.record->inventory->ownedSlots, 1);
}

// The version is read before anything else and decides the outcome. An absent, null, zero or
// negative version means a new player without a version, a number above 4 a newer version, and
// anything that is no 32-bit integer is unreadable and reported as -1.
TEST(SaveJsonReader, VersionProbe) {
  struct Case {
    const char* text;
    int version;
    SaveOutcome outcome;
  };
  // 4294967300 is 2^32 + 4: cut down to 32 bits it would pass for version 4, so the range has to
  // be checked before narrowing. 4.0 is refused too, since a number written with a fraction is not
  // an integer here. The last three texts are valid JSON but have no object at the top.
  const Case cases[] = {
      {R"({})", 0, SaveOutcome::NewPlayerNoVersion},
      {R"({"coinCount": 5, "vehicles": []})", 0, SaveOutcome::NewPlayerNoVersion},
      {R"({"saveVersion": null})", 0, SaveOutcome::NewPlayerNoVersion},
      {R"({"saveVersion": 0})", 0, SaveOutcome::NewPlayerNoVersion},
      {R"({"saveVersion": -3})", -3, SaveOutcome::NewPlayerNoVersion},
      {R"({"saveVersion": 5, "coinCount": "x"})", 5, SaveOutcome::NewPlayerNewerVersion},
      {R"({"saveVersion": 2147483647})", 2147483647, SaveOutcome::NewPlayerNewerVersion},
      {R"({"saveVersion": "4"})", -1, SaveOutcome::NewPlayerUnreadable},
      {R"({"saveVersion": 4.0})", -1, SaveOutcome::NewPlayerUnreadable},
      {R"({"saveVersion": true})", -1, SaveOutcome::NewPlayerUnreadable},
      {R"({"saveVersion": 4294967300})", -1, SaveOutcome::NewPlayerUnreadable},
      {R"({"saveversion": 1})", 1, SaveOutcome::Repaired},  // v1 without inventory
      {R"([{"saveVersion": 4}])", -1, SaveOutcome::NewPlayerUnreadable},
      {R"("gameSave")", -1, SaveOutcome::NewPlayerUnreadable},
      {R"(null)", -1, SaveOutcome::NewPlayerUnreadable},
  };
  for (const auto& c : cases) {
    const auto r = Read(c.text);
    EXPECT_EQ(r.report.saveVersion, c.version) << c.text;
    EXPECT_EQ(r.report.outcome, c.outcome) << c.text << " " << SaveOutcomeName(r.report.outcome);
    // Of the outcomes in this table only the repaired one comes with a record; the new-player
    // outcomes leave it empty.
    EXPECT_EQ(r.record.has_value(), c.outcome == SaveOutcome::Repaired) << c.text;
  }
  // An unreadable version is also listed as a problem at its own path; at() throws if the list is
  // empty instead of reading past it.
  EXPECT_TRUE(Read(R"({"saveVersion": "4"})").report.problems.at(0).path == "/saveVersion");
}

// The three bytes in front are the UTF-8 byte order mark, which some editors add. It is dropped
// without a problem, so the outcome stays Loaded.
TEST(SaveJsonReader, ByteOrderMarkIsSkipped) {
  const auto r = Read("\xEF\xBB\xBF" + V4(R"("coinCount": 9)"));
  EXPECT_EQ(r.report.outcome, SaveOutcome::Loaded) << Problems(r);
  EXPECT_EQ(r.record->coinCount, 9);
}

// Each wrongly typed value is reported at its path, left at its default (a list entry dropped),
// and everything else is still read.
TEST(SaveJsonReader, WrongTypesMatrix) {
  struct Case {
    const char* members;
    // A JSON Pointer (RFC 6901): list positions are plain numbers, and in names "~" becomes "~0"
    // and "/" becomes "~1". The map key "L/1~" therefore appears as "L~11~0".
    const char* path;
  };
  // The integer cases sit just outside their ranges: 2147483648 and -2147483649 are one beyond a
  // 32-bit int, 9223372036854775808 one beyond a 64-bit one. 12.0 is refused although its value is
  // whole, and neither text nor 1 for true is converted.
  const Case cases[] = {
      {R"("coinCount": "12")", "/coinCount"},
      {R"("coinCount": 12.5)", "/coinCount"},
      {R"("coinCount": 12.0)", "/coinCount"},
      {R"("coinCount": 2147483648)", "/coinCount"},
      {R"("coinCount": -2147483649)", "/coinCount"},
      {R"("coinCount": true)", "/coinCount"},
      {R"("coinCount": [])", "/coinCount"},
      {R"("lastLaunchTimestamp": 9223372036854775808)", "/lastLaunchTimestamp"},
      {R"("lastLaunchTimestamp": "1700000000")", "/lastLaunchTimestamp"},
      {R"("hasAgreedToTerms": 1)", "/hasAgreedToTerms"},
      {R"("hasAgreedToTerms": "true")", "/hasAgreedToTerms"},
      {R"("selectedLanguage": 7)", "/selectedLanguage"},
      {R"("selectedLanguage": ["en"])", "/selectedLanguage"},
      {R"("vehicles": {"0": {}})", "/vehicles"},
      {R"("vehicles": [null])", "/vehicles/0"},
      {R"("vehicles": [{}, "car"])", "/vehicles/1"},
      {R"("vehicles": [{"parts": [{"slot": "2"}]}])", "/vehicles/0/parts/0/slot"},
      {R"("vehicles": [{"parts": [{"id": 5}]}])", "/vehicles/0/parts/0/id"},
      {R"("vehicles": [{"parts": {}}])", "/vehicles/0/parts"},
      {R"("vehicles": [{"skinB64": false}])", "/vehicles/0/skinB64"},
      {R"("unlocks": {"unlockedSingleRaceLevels": ["a", 1], "unlockedCups": []})",
       "/unlocks/unlockedSingleRaceLevels/1"},
      {R"("unlocks": {"unlockedSingleRaceLevels": [null], "unlockedCups": []})",
       "/unlocks/unlockedSingleRaceLevels/0"},
      {R"("unlocks": [])", "/unlocks"},
      {R"("inventory": {"ownedBodies": "B", "ownedWheels": [], "ownedStickers": [],
         "ownedHelmets": [], "ownedParts": []})",
       "/inventory/ownedBodies"},
      {R"("inventory": {"ownedBodies": [], "ownedWheels": [], "ownedStickers": [],
         "ownedHelmets": [], "ownedParts": [], "ownedSlots": "2"})",
       "/inventory/ownedSlots"},
      {R"("seasonalEvents": {"viewedEventKeys": "k"})", "/seasonalEvents/viewedEventKeys"},
      {R"("seasonalEvents": 3)", "/seasonalEvents"},
      {R"("stats": {"levelStats": {"L/1~": {"fastestTime": "fast"}}})",
       "/stats/levelStats/L~11~0/fastestTime"},
      {R"("stats": {"levelStats": {"L": 3}})", "/stats/levelStats/L"},
      {R"("stats": {"levelStats": {"L": null}})", "/stats/levelStats/L"},
      {R"("stats": {"cupStats": []})", "/stats/cupStats"},
      {R"("stats": {"vehicleStats": {"V": {"hasChanged": "yes"}}})",
       "/stats/vehicleStats/V/hasChanged"},
      {R"("stats": {"vehicleStats": {"V": {"cupStats": {"C": {"numWins": 1.5}}}}})",
       "/stats/vehicleStats/V/cupStats/C/numWins"},
  };
  for (const auto& c : cases) {
    // A valid member follows the faulty one, so its value of 3 shows that reading went on past the
    // fault.
    const auto r = Read(V4(std::string(c.members) + R"(, "selectedVehiclePosition": 3)"));
    EXPECT_EQ(r.report.outcome, SaveOutcome::Repaired) << c.members;
    EXPECT_TRUE(HasProblem(r, SaveProblem::Kind::WrongType, c.path)) << c.members << "\n"
                                                                     << Problems(r);
    // One fault gives one problem: the enclosing records and lists don't report it again, and the
    // members repeated from the V4 frame add nothing.
    EXPECT_EQ(r.report.problems.size(), 1u) << c.members << "\n" << Problems(r);
    ASSERT_TRUE(r.record) << c.members;
    // Holds even for the cases where a whole section such as "unlocks" has the wrong type, so
    // callers can rely on the sections of a repaired record.
    EXPECT_TRUE(r.record->IsComplete()) << c.members;
    EXPECT_EQ(r.record->selectedVehiclePosition, 3) << c.members;  // the rest is still read
  }
}

// Counts can't be negative: such a value (an overflow written back by an older
// build, one flipped sign) reads as 0, is reported, and the rest of the file still loads.
TEST(SaveJsonReader, NegativeCountsReadAsZero) {
  // Same layout as the matrix above: the members to insert and the path expected in the report.
  struct Case {
    const char* members;
    const char* path;
  };
  const Case cases[] = {
      {R"("coinCount": -1234)", "/coinCount"},
      {R"("stats": {"levelStats": {"L": {"numPlays": -2147483648}}})",
       "/stats/levelStats/L/numPlays"},
      {R"("stats": {"levelStats": {"L": {"numFinishes": -1}}})", "/stats/levelStats/L/numFinishes"},
      {R"("stats": {"levelStats": {"L": {"coinsCollected": -9}}})",
       "/stats/levelStats/L/coinsCollected"},
      {R"("stats": {"cupStats": {"C": {"numWins": -2}}})", "/stats/cupStats/C/numWins"},
      {R"("stats": {"vehicleStats": {"V": {"cupStats": {"C": {"numPlays": -7}}}}})",
       "/stats/vehicleStats/V/cupStats/C/numPlays"},
  };
  for (const auto& c : cases) {
    const auto r = Read(V4(std::string(c.members) + R"(, "selectedVehiclePosition": 3)"));
    EXPECT_EQ(r.report.outcome, SaveOutcome::Repaired) << c.members;
    // A negative count is reported under the same kind as a wrong type; there is no separate kind
    // for values out of range.
    EXPECT_TRUE(HasProblem(r, SaveProblem::Kind::WrongType, c.path)) << c.members << "\n"
                                                                     << Problems(r);
    ASSERT_TRUE(r.record) << c.members;
    EXPECT_EQ(r.record->selectedVehiclePosition, 3) << c.members;
    EXPECT_GE(r.record->coinCount, 0) << c.members;
    const Stats& st = *r.record->stats;
    // Find gives null where a case has no such entry, so each block below runs only for the cases
    // that contain one. The counts a case doesn't mention are 0 by default.
    if (const LevelStats* l = st.levelStats.Find("L")) {
      EXPECT_EQ(l->numPlays, 0) << c.members;
      EXPECT_EQ(l->numFinishes, 0) << c.members;
      EXPECT_EQ(l->coinsCollected, 0) << c.members;
    }
    if (const CupStats* cup = st.cupStats.Find("C")) {
      EXPECT_EQ(cup->numWins, 0) << c.members;
    }
  }
}

// Millions of bad entries must not become millions of problem records: the first thousand are
// listed and one last entry counts the rest; the good entries still load.
TEST(SaveJsonReader, ProblemsAreListedUpToAThousandThenCounted) {
  // "Horn" takes index 0, so the 5000 wrong entries have the indexes 1 to 5000.
  std::string parts = R"("ownedParts": ["Horn")";
  for (int i = 0; i < 5000; ++i) parts += ",1";
  const auto r = Read(V4(R"("inventory": {"ownedBodies": [], "ownedWheels": [], "ownedStickers": [],
    "ownedHelmets": [], )" +
                         parts + "]}"));
  ASSERT_TRUE(r.record);
  EXPECT_EQ(*r.record->inventory->ownedParts, std::vector<std::string>{"Horn"});
  ASSERT_EQ(r.report.problems.size(), 1001u);
  // The listed problems are those of indexes 1 to 1000, so position 999 holds index 1000. The
  // remaining 5000 - 1000 = 4000 are only counted, in one extra entry, which makes 1001.
  EXPECT_EQ(r.report.problems[999].path, "/inventory/ownedParts/1000");
  EXPECT_EQ(r.report.problems.back().message, "4000 more problems");
}

// Several faults in one file. Bad list entries are dropped and the good ones close up in their old
// order, so the vehicle at index 1 in the file ends up at index 0 of the record.
TEST(SaveJsonReader, WrongTypesKeepDefaultsAndDropEntries) {
  const auto r = Read(V4(R"("coinCount": "12", "vehicles": [null, {"teamId": "T"}, 4],
    "unlocks": {"unlockedSingleRaceLevels": ["a", 1, "b", null], "unlockedCups": ["c"]},
    "inventory": {"ownedBodies": [], "ownedWheels": [], "ownedStickers": [], "ownedHelmets": [],
    "ownedParts": [], "ownedSlots": "2"})"));
  ASSERT_TRUE(r.record);
  EXPECT_EQ(r.record->coinCount, 0);
  ASSERT_EQ(r.record->vehicles->size(), 1u);
  EXPECT_EQ((*r.record->vehicles)[0].teamId, "T");
  EXPECT_EQ(r.record->unlocks->unlockedSingleRaceLevels, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(r.record->unlocks->unlockedCups, std::vector<std::string>{"c"});
  EXPECT_EQ(r.record->inventory->ownedSlots, 1);
  // One for the coin count, two for the vehicles, two for the levels and one for the owned slots.
  EXPECT_EQ(r.report.problems.size(), 6u) << Problems(r);
}

// A reader that called itself once per bracket could run out of stack on such input, so skipping
// unknown values and rejecting misplaced ones must both work without depth-bound recursion.
TEST(SaveJsonReader, DeepNesting) {
  // Deep but harmless inside an unknown member: not a problem.
  std::string deep(100000, '[');
  deep += std::string(100000, ']');
  auto r = Read(V4("\"x\": " + deep));
  EXPECT_EQ(r.report.outcome, SaveOutcome::Loaded) << Problems(r);
  // Where a record is expected: a wrong type.
  r = Read(V4("\"stats\": " + deep));
  // The mismatch is reported at the member itself, not at some place inside the nesting, and the
  // record is still delivered.
  EXPECT_TRUE(HasProblem(r, SaveProblem::Kind::WrongType, "/stats"));
  ASSERT_TRUE(r.record);
  // Deep objects, left open by a truncation.
  std::string open;
  for (int i = 0; i < 50000; ++i) open += "{\"a\":";
  // The coin count stands before the nesting, so it must survive although none of the 50000
  // objects is closed.
  r = Read(R"({"saveVersion": 4, "coinCount": 8, "x": )" + open);
  ASSERT_TRUE(r.record);
  EXPECT_EQ(r.record->coinCount, 8);
  EXPECT_TRUE(HasProblem(r, SaveProblem::Kind::NotJson, ""));
}

}  // namespace
}  // namespace zk

namespace zk {
namespace {

// When the text ends right after a digit, more digits may have been lost, so the number is dropped
// rather than taken too small. Anything behind it, be it white space, a comma or a bracket, proves
// it complete.
TEST(SaveJsonReaderTruncation, ANumberCutByTheEndIsDropped) {
  struct Case {
    const char* text;
    int coins;  // -1: the member is not recovered
    int vehiclePos;
  };
  // In the case ending in " 5" the digit belongs to an unfinished string, so the earlier coin
  // count is untouched. In the one ending in "}x" the object is complete and only the trailing
  // text is wrong, so both numbers are kept.
  const Case cases[] = {
      {R"({"saveVersion": 4, "coinCount": 12)", -1, 0},  // may have been 1234
      {R"({"saveVersion": 4, "coinCount": -0)", -1, 0},
      {R"({"saveVersion": 4, "coinCount":12)", -1, 0},
      {R"({"saveVersion": 4, "coinCount": 12 )", 12, 0},  // white space ended it
      {R"({"saveVersion": 4, "coinCount": 12,)", 12, 0},
      {R"({"saveVersion": 4, "coinCount": 12, "lastLaunchTime)", 12, 0},
      {R"({"saveVersion": 4, "coinCount": 12, "selectedLanguage": " 5)", 12, 0},
      {R"({"saveVersion": 4, "coinCount": 12, "selectedVehiclePosition": 3)", 12, 0},
      {R"({"saveVersion": 4, "selectedVehiclePosition": 3, "coinCount": 12}x)", 12, 3},
      {R"({"saveVersion": 4, "stats": {"levelStats": {"L": {"fastestTime": 1.5)", -1, 0},
  };
  for (const auto& c : cases) {
    const auto r = Read(c.text);
    ASSERT_TRUE(r.record) << c.text;
    // The path is empty because broken syntax concerns the whole text, not one member.
    EXPECT_TRUE(HasProblem(r, SaveProblem::Kind::NotJson, "")) << c.text;
    // A dropped number leaves the default, so -1 in the table is checked as 0.
    EXPECT_EQ(r.record->coinCount, c.coins < 0 ? 0 : c.coins) << c.text;
    EXPECT_EQ(r.record->selectedVehiclePosition, c.vehiclePos) << c.text;
  }
  // The same rule deep inside a map: the comma proves "numPlays" complete, while "fastestTime"
  // touches the end and falls back to 0. The unclosed entry "L" is kept with what was read of it.
  const auto cut = Read(R"({"saveVersion": 4, "stats": {"levelStats": {"L": {"numPlays": 2,
    "fastestTime": 1.5)");
  ASSERT_TRUE(cut.record);
  EXPECT_EQ(cut.record->stats->levelStats.Find("L")->numPlays, 2);
  EXPECT_EQ(cut.record->stats->levelStats.Find("L")->fastestTime, 0.0f);
}

}  // namespace
}  // namespace zk
