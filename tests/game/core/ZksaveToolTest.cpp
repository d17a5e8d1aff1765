// The zksave command-line tool (tools/zksave), run as a program: exit codes and output.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "tests/game/core/SaveTestUtil.h"

namespace zk {
namespace {

// The tool beside this test binary in the build tree: <build>/tests/zk_tests and
// <build>/tools/zksave/zksave.
std::filesystem::path ToolPath() {
  // Works from the running binary's real path, read from the Linux /proc link, so the working
  // directory does not matter. For /b/tests/zk_tests the first candidate is /b/tools/zksave/zksave
  // and the second /b/tests/zksave/zksave. An empty path means not found, which SetUp turns into a
  // skip.
  std::error_code ec;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  for (const auto& candidate : {self.parent_path().parent_path() / "tools" / "zksave" / "zksave",
                                self.parent_path() / "zksave" / "zksave"})
    if (std::filesystem::exists(candidate)) return candidate;
  return {};
}

struct ToolRun {
  // Stays -1 when the command did not end by a normal exit, a value no real exit code can have.
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Runs the tool through the shell with both output streams sent to files in a scratch folder. The
// arguments go into the command line as they are, so callers put single quotes around paths, as
// Data does.
ToolRun RunTool(const std::string& args) {
  const auto tool = ToolPath();
  test::ScratchDir dir;
  const std::string cmd = "'" + tool.string() + "' " + args + " >'" + (dir / "out").string() +
                          "' 2>'" + (dir / "err").string() + "'";
  ToolRun run;
  const int status = std::system(cmd.c_str());
  // std::system returns a wait status, not the exit code, so it has to be unpacked; a process
  // ended by a signal has no exit code.
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // Both files must be read before returning, because the scratch folder is deleted when dir goes
  // out of scope.
  run.out = test::ReadBytes(dir / "out");
  run.err = test::ReadBytes(dir / "err");
  return run;
}

std::string Data(const std::string& name) {
  return "'" + (test::SavesDataDir() / name).string() + "'";
}

class ZksaveTool : public ::testing::Test {
 protected:
  void SetUp() override {
    // A build without the tool skips these tests instead of failing them.
    if (ToolPath().empty()) GTEST_SKIP() << "zksave is not built beside the tests";
  }
};

TEST_F(ZksaveTool, CheckAGoodFile) {
  const auto r = RunTool("check " + Data("golden_v4.json"));
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("saveVersion: 4\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("problems: 0\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("result: loads as it is\n"), std::string::npos) << r.out;
}

TEST_F(ZksaveTool, CheckAnOldFile) {
  // An older version is still a success: the exit code is 0 and the report tells which migration
  // would be applied.
  const auto r = RunTool("check " + Data("v2.json"));
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.out.find("saveVersion: 2\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("migrated from version 2 to 4"), std::string::npos) << r.out;
}

TEST_F(ZksaveTool, CheckListsEveryProblem) {
  test::ScratchDir dir;
  // The text lacks its last closing brace, so it is not valid JSON, yet the fields before the end
  // are still examined. The four problems are the broken text, a string as coinCount, a number as
  // a vehicle and the missing seasonalEvents. The unknown item name adds none, or the total would
  // not be 4.
  test::WriteBytes(dir / "bad.json", R"({"saveVersion": 4, "coinCount": "x", "vehicles": [3],
    "unlocks": {"unlockedSingleRaceLevels": [], "unlockedCups": []}, "inventory": {
    "ownedBodies": [], "ownedWheels": [], "ownedStickers": [], "ownedHelmets": [],
    "ownedParts": []}, "stats": {}, "unknownItem": "Body_DoesNotExist")");
  const auto r = RunTool("check '" + (dir / "bad.json").string() + "'");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.out.find("saveVersion: 4\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("problem: not JSON at /: "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("problem: wrong type at /coinCount: "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("problem: wrong type at /vehicles/0: "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("problem: missing at /seasonalEvents: "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("problems: 4\n"), std::string::npos) << r.out;
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"bad.json"});  // no copy kept by the tool
}

TEST_F(ZksaveTool, CheckFilesTheGameWouldNotLoad) {
  test::ScratchDir dir;
  test::WriteBytes(dir / "none.json", R"({"coinCount": 1})");
  test::WriteBytes(dir / "newer.json", R"({"saveVersion": 7})");
  test::WriteBytes(dir / "text.json", "not json");
  // Four separate reasons for refusal: no version field, a version above 4, text that is not JSON,
  // and no file at all.
  for (const char* name : {"none.json", "newer.json", "text.json", "absent.json"}) {
    const auto r = RunTool("check '" + (dir / name).string() + "'");
    EXPECT_EQ(r.exitCode, 1) << name << r.out;
  }
  // Even a refused file has its version reported when one can be read.
  EXPECT_NE(RunTool("check '" + (dir / "newer.json").string() + "'").out.find("saveVersion: 7"),
            std::string::npos);
}

TEST_F(ZksaveTool, MigratePrintsTheVersion4RecordExactly) {
  for (const char* name : {"v1_agreed", "v1_not_agreed", "v2", "v3"}) {
    // The time is fixed so that the output can be compared byte for byte with the stored file on
    // any day.
    const auto r = RunTool("migrate --now 1700000000 " + Data(std::string(name) + ".json"));
    EXPECT_EQ(r.exitCode, 0) << name << r.err;
    EXPECT_EQ(r.out, test::ReadBytes(test::SavesDataDir() / (std::string(name) + ".migrated.json")))
        << name;
    EXPECT_EQ(r.err, "") << name;
  }
  // A record already at version 4 comes out byte for byte as it went in, with no time given.
  const auto v4 = RunTool("migrate " + Data("golden_v4.json"));
  EXPECT_EQ(v4.exitCode, 0);
  EXPECT_EQ(v4.out, test::ReadBytes(test::SavesDataDir() / "golden_v4.json"));
}

TEST_F(ZksaveTool, MigrateWithoutARecordFails) {
  test::ScratchDir dir;
  test::WriteBytes(dir / "none.json", R"({"coinCount": 1})");
  for (const std::string& file : {(dir / "none.json").string(), (dir / "absent.json").string()}) {
    const auto r = RunTool("migrate '" + file + "'");
    EXPECT_EQ(r.exitCode, 1) << file;
    // Nothing may reach standard output on failure, so a caller who redirects it gets an empty
    // file and not half a record.
    EXPECT_EQ(r.out, "") << file;
    EXPECT_NE(r.err.find("no version-4 record"), std::string::npos) << r.err;
  }
}

TEST_F(ZksaveTool, MigrateADamagedFilePrintsWhatCanBeRead) {
  test::ScratchDir dir;
  // Cut off in the middle of a key. The coinCount before the cut is kept, and the exit code stays
  // 0 with a warning on the error stream.
  test::WriteBytes(dir / "cut.json", R"({"saveVersion": 4, "coinCount": 77, "vehi)");
  const auto r = RunTool("migrate '" + (dir / "cut.json").string() + "'");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.out.find("\"coinCount\": 77,"), std::string::npos) << r.out;
  EXPECT_NE(r.err.find("warning"), std::string::npos) << r.err;
}

TEST_F(ZksaveTool, Usage) {
  // Wrong usage exits with 2, apart from the 1 given for a file that cannot be used. The cases are
  // no command, an unknown command and a time that is not a number.
  EXPECT_EQ(RunTool("").exitCode, 2);
  EXPECT_EQ(RunTool("frobnicate x").exitCode, 2);
  EXPECT_EQ(RunTool("migrate --now soon x").exitCode, 2);
}

}  // namespace
}  // namespace zk
