// The save file writer: names, order, types, omissions and layout, byte for byte.
#include <gtest/gtest.h>

#include <string>

#include "game/core/SaveJson.h"
#include "game/core/SaveStore.h"
#include "tests/game/core/SaveTestRecords.h"
#include "tests/game/core/SaveTestUtil.h"

namespace zk {
namespace {

// Set ZK_UPDATE_GOLDEN=1 to rewrite the golden file after a deliberate format change; review the
// diff before committing it.
TEST(SaveJsonWriter, GoldenVersion4FileByteForByte) {
  const auto golden = test::SavesDataDir() / "golden_v4.json";
  const std::string written = SaveJson::Write(test::GoldenRecord());
  // Rewriting happens before the comparison, so a run with the variable set compares the text with
  // the file it has just written.
  if (std::getenv("ZK_UPDATE_GOLDEN")) test::WriteBytes(golden, written);
  EXPECT_EQ(written, test::ReadBytes(golden));
}

// The counterpart of the test above: together they show that writing and reading are inverse for
// this record. Checking for no problems as well as equality matters, since a repaired value could
// happen to equal the expected one.
TEST(SaveJsonWriter, GoldenFileReadsBackAsTheSameRecord) {
  const SaveStore store;
  const auto read = store.ReadSave(test::ReadBytes(test::SavesDataDir() / "golden_v4.json"));
  EXPECT_EQ(read.report.outcome, SaveOutcome::Loaded);
  EXPECT_TRUE(read.report.problems.empty());
  ASSERT_TRUE(read.record);
  EXPECT_EQ(*read.record, test::GoldenRecord());
}

// Repair fills in the sections that a fresh record leaves null, so it has to run before the
// inventory is dereferenced. The result has every section present but empty.
GameSave4 Minimal() {
  GameSave4 g;
  g.saveVersion = 4;
  SaveStore::Repair(g);
  g.inventory->ownedSlots = 1;
  return g;
}

TEST(SaveJsonWriter, MinimalRecordLayout) {
  GameSave4 g = Minimal();
  g.selectedLanguage = "";  // no language chosen: still written, as ""
  // Pins the order of the members, the indent of two spaces per level, and that empty lists and
  // maps stay on one line.
  EXPECT_EQ(SaveJson::Write(g),
            "{\n"
            "  \"saveVersion\": 4,\n"
            "  \"selectedLanguage\": \"\",\n"
            "  \"hasAgreedToTerms\": false,\n"
            "  \"selectedVehiclePosition\": 0,\n"
            "  \"coinCount\": 0,\n"
            "  \"lastLaunchTimestamp\": 0,\n"
            "  \"vehicles\": [],\n"
            "  \"unlocks\": {\n"
            "    \"unlockedSingleRaceLevels\": [],\n"
            "    \"unlockedCups\": []\n"
            "  },\n"
            "  \"inventory\": {\n"
            "    \"ownedBodies\": [],\n"
            "    \"ownedWheels\": [],\n"
            "    \"ownedStickers\": [],\n"
            "    \"ownedHelmets\": [],\n"
            "    \"ownedParts\": [],\n"
            "    \"ownedSlots\": 1\n"
            "  },\n"
            "  \"seasonalEvents\": {\n"
            "    \"viewedEventKeys\": []\n"
            "  },\n"
            "  \"stats\": {\n"
            "    \"levelStats\": {},\n"
            "    \"cupStats\": {},\n"
            "    \"vehicleStats\": {}\n"
            "  }\n"
            "}");
}

// Only null leaves a member out. Plain numbers and flags have no null state, so they are written
// even at 0 or false.
TEST(SaveJsonWriter, NullMembersAreLeftOut) {
  GameSave4 g;  // nothing set: every optional member null
  g.saveVersion = 4;
  g.unlocks.emplace();    // a record whose lists are null: "{}"
  g.inventory.emplace();  // lists null, ownedSlots (an int) still written
  EXPECT_EQ(SaveJson::Write(g),
            "{\n"
            "  \"saveVersion\": 4,\n"
            "  \"hasAgreedToTerms\": false,\n"
            "  \"selectedVehiclePosition\": 0,\n"
            "  \"coinCount\": 0,\n"
            "  \"lastLaunchTimestamp\": 0,\n"
            "  \"unlocks\": {},\n"
            "  \"inventory\": {\n"
            "    \"ownedSlots\": 1\n"
            "  }\n"
            "}");
}

// Writes a record with one vehicle and cuts out its "vehicles" member. The search for the end
// relies on the indent: only the bracket closing this list follows a line break and exactly two
// spaces, while a nested parts list closes further in. The 4 added takes in that line break, the
// two spaces and the bracket.
std::string VehicleText(const VehicleDNA& v) {
  GameSave4 g;
  g.vehicles = std::vector<VehicleDNA>{v};
  const std::string all = SaveJson::Write(g);
  const auto from = all.find("  \"vehicles\": [\n");
  const auto to = all.find("\n  ]", from);
  return all.substr(from, to - from + 4);
}

// The missing skin is null and so left out, whereas the parts are a plain list and appear even
// when empty. The computed "IsValid" comes last.
TEST(SaveJsonWriter, VehicleWithoutPaintJobHasNoSkinAndEmptyParts) {
  VehicleDNA v;
  v.saveSlotPosition = 1;
  v.teamId = "T";
  v.bodyId = "B";
  v.wheelFrontId = "F";
  v.wheelBackId = "R";
  v.helmetId = "H";
  EXPECT_EQ(VehicleText(v),
            "  \"vehicles\": [\n"
            "    {\n"
            "      \"saveSlotPosition\": 1,\n"
            "      \"teamId\": \"T\",\n"
            "      \"bodyId\": \"B\",\n"
            "      \"wheelFrontId\": \"F\",\n"
            "      \"wheelBackId\": \"R\",\n"
            "      \"parts\": [],\n"
            "      \"helmetId\": \"H\",\n"
            "      \"IsValid\": true\n"
            "    }\n"
            "  ]");
}

TEST(SaveJsonWriter, IsValidIsComputedFromTheFiveIds) {
  VehicleDNA v;
  v.teamId = "T";
  v.bodyId = "B";
  v.wheelFrontId = "F";
  v.wheelBackId = "R";
  v.helmetId = "H";
  EXPECT_TRUE(v.IsValid());
  // Blank means empty or nothing but white space, and that includes Unicode white space of several
  // bytes, so testing single bytes would not be enough.
  const char* blanks[] = {"", " ", "\t\r\n", "\xC2\xA0", "\xE3\x80\x80", "\xE2\x80\xA8 "};
  for (auto member : {&VehicleDNA::teamId, &VehicleDNA::bodyId, &VehicleDNA::wheelFrontId,
                      &VehicleDNA::wheelBackId, &VehicleDNA::helmetId}) {
    // A fresh copy per round leaves the other four ids good, so the one under test alone decides
    // the result.
    VehicleDNA w = v;
    w.*member = std::nullopt;
    EXPECT_FALSE(w.IsValid());
    EXPECT_NE(VehicleText(w).find("\"IsValid\": false"), std::string::npos);
    for (const char* blank : blanks) {
      w.*member = blank;
      EXPECT_FALSE(w.IsValid()) << blank;
    }
    // White space around other text doesn't make an id blank.
    w.*member = " x ";
    EXPECT_TRUE(w.IsValid());
  }
  // Parts and paint don't matter.
  VehicleDNA w = v;
  w.parts = {PartSave{0, std::nullopt}};
  w.skinB64 = "";
  EXPECT_TRUE(w.IsValid());
  // Bytes that are not white space, valid UTF-8 or not.
  w.helmetId = "\xC0\xA0";  // an overlong space is not valid UTF-8, so not white space
  EXPECT_TRUE(w.IsValid());
}

TEST(SaveJsonWriter, StringsAreEscapedAndAlwaysValidUtf8) {
  GameSave4 g;
  g.saveVersion = 4;
  // The tail holds bytes that are not valid UTF-8: a stray byte, a lead byte followed by "x"
  // instead of its continuation, and an encoded surrogate of three bytes.
  g.selectedLanguage = std::string("q\"b\\s/\b\f\n\r\t\x01\x1f\x7f") + "é€😀" + "\xFF" + "\xC3" +
                       "x" + "\xED\xA0\x80";
  const std::string text = SaveJson::Write(g);
  // Control characters below 0x20 are escaped, by the short form where JSON has one; the slash and
  // 0x7f are written as they are. Each invalid byte becomes one replacement character, so the
  // surrogate gives three, and the "x" after the broken lead byte survives.
  EXPECT_NE(text.find("\"selectedLanguage\": \"q\\\"b\\\\s/\\b\\f\\n\\r\\t\\u0001\\u001f\x7f"
                      "é€😀\xEF\xBF\xBD\xEF\xBF\xBDx\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""),
            std::string::npos)
      << text;
  // And the text reads back (as a version-4 file with missing members).
  const auto read = SaveStore().ReadSave(text);
  ASSERT_TRUE(read.record);
  // The replacement is final: reading gives the replacement characters, not the original bytes.
  EXPECT_EQ(read.record->selectedLanguage,
            std::string("q\"b\\s/\b\f\n\r\t\x01\x1f\x7f") + "é€😀" +
                "\xEF\xBF\xBD\xEF\xBF\xBDx\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
}

// The order is that of insertion. The names are arranged so that sorting, with or without regard
// to case, would put "zeta" last and fail the first check.
TEST(SaveJsonWriter, MapsKeepTheirOrder) {
  GameSave4 g = Minimal();
  for (const char* name : {"zeta", "alpha", "Mid", "beta"})
    g.stats->cupStats.Set(name, CupStats{1, 0});
  const std::string text = SaveJson::Write(g);
  const auto z = text.find("\"zeta\""), a = text.find("\"alpha\""), m = text.find("\"Mid\""),
             b = text.find("\"beta\"");
  EXPECT_LT(z, a);
  EXPECT_LT(a, m);
  EXPECT_LT(m, b);
}

// The writer doesn't clamp: a negative coin count is written as it stands, though the reader would
// turn it into 0. The 64-bit extremes must not pass through a double, which can't hold all their
// digits.
TEST(SaveJsonWriter, LongAndIntExtremes) {
  GameSave4 g;
  g.coinCount = INT32_MIN;
  g.selectedVehiclePosition = INT32_MAX;
  g.lastLaunchTimestamp = INT64_MIN;
  std::string text = SaveJson::Write(g);
  EXPECT_NE(text.find("\"coinCount\": -2147483648,"), std::string::npos);
  EXPECT_NE(text.find("\"selectedVehiclePosition\": 2147483647,"), std::string::npos);
  // A line break follows instead of a comma because the members after the timestamp are all null
  // here and left out.
  EXPECT_NE(text.find("\"lastLaunchTimestamp\": -9223372036854775808\n"), std::string::npos);
  g.lastLaunchTimestamp = INT64_MAX;
  text = SaveJson::Write(g);
  EXPECT_NE(text.find("\"lastLaunchTimestamp\": 9223372036854775807\n"), std::string::npos);
}

// The reader accepts a byte order mark, but the writer adds none: the text starts with the brace
// and ends with it, with plain line feeds between.
TEST(SaveJsonWriter, NoByteOrderMarkAndNoTrailingLineBreak) {
  const std::string text = SaveJson::Write(Minimal());
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.front(), '{');
  EXPECT_EQ(text.back(), '}');
  EXPECT_EQ(text.find('\r'), std::string::npos);
}

}  // namespace
}  // namespace zk
