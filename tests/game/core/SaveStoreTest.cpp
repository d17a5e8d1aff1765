// The save store on a folder: load, write, clear, and the damaged-file matrix.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <string>

#include "game/core/FileIO.h"
#include "game/core/SaveJson.h"
#include "game/core/SaveStore.h"
#include "tests/game/core/SaveTestRecords.h"
#include "tests/game/core/SaveTestUtil.h"

namespace zk {
namespace {

using test::ReadBytes;
using test::ScratchDir;
using test::WriteBytes;

// Runs the store against real files in scratch folders: each test puts something under the name
// gameSave.json, loads it, and checks the record, the report and what the folder holds afterwards.
// A load that yields no record renames a non-empty file aside, while a repaired one stays in place
// with a copy beside it, and only WriteSave puts a new version-4 file there. The stores are made
// here with a fixed clock, and a new one is used for nearly every call, so what one call leaves
// for the next is on disk. Some tests change process limits or permissions and must put them back.
SaveStore Store() {
  return SaveStore([] { return std::int64_t{1700000000}; });
}

// The exact bytes that WriteSave must produce for test::GoldenRecord(). Several tests also cut or
// alter this text to make damaged saves.
std::string Golden() {
  return ReadBytes(test::SavesDataDir() / "golden_v4.json");
}

std::string Problems(const SaveReport& r) {
  std::string s;
  for (const auto& p : r.problems) s += p.ToString() + "\n";
  return s;
}

TEST(SaveStore, NoFileOrNoFolderIsANewPlayer) {
  ScratchDir dir;
  // A missing folder counts the same as an empty one: no record, no problem reported, and version
  // -1 for "nothing to read".
  for (const auto& folder : {dir.path(), dir / "missing"}) {
    const auto r = Store().LoadSave(folder);
    EXPECT_FALSE(r.record);
    EXPECT_EQ(r.report.outcome, SaveOutcome::NoFile);
    EXPECT_EQ(r.report.saveVersion, -1);
    EXPECT_TRUE(r.report.problems.empty());
    EXPECT_FALSE(r.report.keptCopy);
    EXPECT_EQ(Store().GetSaveVersion(folder), -1);
  }
  // Loading and asking for the version must not create anything, neither a file nor the missing
  // folder.
  EXPECT_TRUE(dir.Entries().empty());
}

TEST(SaveStore, WriteThenLoad) {
  ScratchDir dir;
  const GameSave4 g = test::GoldenRecord();
  ASSERT_TRUE(Store().WriteSave(dir.path(), g));
  EXPECT_EQ(ReadBytes(dir / "gameSave.json"), Golden());
  // The save being the only entry also shows that no temporary file is left after a successful
  // write.
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"gameSave.json"});
  const auto r = Store().LoadSave(dir.path());
  EXPECT_EQ(r.report.outcome, SaveOutcome::Loaded);
  EXPECT_EQ(r.report.saveVersion, 4);
  ASSERT_TRUE(r.record);
  EXPECT_EQ(*r.record, g);
  EXPECT_EQ(Store().GetSaveVersion(dir.path()), 4);
}

TEST(SaveStore, AlwaysWritesVersion4) {
  ScratchDir dir;
  GameSave4 g = test::GoldenRecord();
  g.saveVersion = 0;  // a caller's slip must not turn the file into "no version"
  ASSERT_TRUE(Store().WriteSave(dir.path(), g));
  EXPECT_EQ(ReadBytes(dir / "gameSave.json"), Golden());
}

TEST(SaveStore, AMigratedFileIsNotWrittenBack) {
  ScratchDir dir;
  const std::string v1 = ReadBytes(test::SavesDataDir() / "v1_agreed.json");
  WriteBytes(dir / "gameSave.json", v1);
  const auto r = Store().LoadSave(dir.path());
  EXPECT_EQ(r.report.outcome, SaveOutcome::Migrated);
  EXPECT_EQ(r.report.saveVersion, 1);
  // The migration exists only in memory until the next WriteSave, so a game that stops right after
  // loading still has its old file.
  EXPECT_EQ(ReadBytes(dir / "gameSave.json"), v1);
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"gameSave.json"});
  // The next save replaces it with version 4.
  ASSERT_TRUE(Store().WriteSave(dir.path(), *r.record));
  EXPECT_EQ(Store().GetSaveVersion(dir.path()), 4);
  EXPECT_EQ(ReadBytes(dir / "gameSave.json"),
            ReadBytes(test::SavesDataDir() / "v1_agreed.migrated.json"));
}

TEST(SaveStore, ClearDeletesTheFile) {
  ScratchDir dir;
  ASSERT_TRUE(Store().WriteSave(dir.path(), test::GoldenRecord()));
  // Stands for the temporary file of a write that was cut short. Clear has to remove it along with
  // the save, or the folder would not be empty below.
  WriteBytes(FileIO::TempPathFor(dir / "gameSave.json"), "leftover");
  EXPECT_TRUE(Store().Clear(dir.path()));
  EXPECT_TRUE(dir.Entries().empty());
  // Clearing a folder that holds no save is a success, not an error.
  EXPECT_TRUE(Store().Clear(dir.path()));
  EXPECT_EQ(Store().LoadSave(dir.path()).report.outcome, SaveOutcome::NoFile);
}

// The failed-write case at the store's level: the previous save survives and still loads.
TEST(SaveStore, AFailedWriteKeepsThePreviousSave) {
  ScratchDir dir;
  const GameSave4 before = test::GoldenRecord();
  ASSERT_TRUE(Store().WriteSave(dir.path(), before));
  GameSave4 after = before;
  after.coinCount = 999999;
  // Makes the new save far larger than the 65536-byte limit set below, so the write fails partway
  // rather than at the start.
  after.vehicles->front().skinB64 = std::string(200000, 'A');

  struct rlimit old {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  // Writing past the file size limit raises SIGXFSZ, which ends the process by default. With the
  // signal ignored, the write call fails with an error that the store can handle.
  const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  // Only the soft limit is lowered. A lowered hard limit could not be raised again without special
  // rights, and the restore below would fail.
  small.rlim_cur = 65536;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  // The result is kept and checked only after the limit and the handler are back, because both
  // apply to the whole process, including any file the test runner writes.
  const bool ok = Store().WriteSave(dir.path(), after);
  ::setrlimit(RLIMIT_FSIZE, &old);
  ::signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(ok);
  const auto r = Store().LoadSave(dir.path());
  EXPECT_EQ(r.report.outcome, SaveOutcome::Loaded);
  ASSERT_TRUE(r.record);
  EXPECT_EQ(*r.record, before);
  // The half-written temporary file must be gone as well.
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"gameSave.json"});
}

TEST(SaveStore, AFailedWriteWithADirectoryInTheWayIsQuiet) {
  ScratchDir dir;
  // A file can't be renamed over a directory, so the write fails at its last step. It has to
  // report this by returning false, without throwing.
  std::filesystem::create_directory(dir / "gameSave.json");
  EXPECT_FALSE(Store().WriteSave(dir.path(), test::GoldenRecord()));
  // WriteSave doesn't create the folder it is given.
  EXPECT_FALSE(Store().WriteSave(dir / "missing", test::GoldenRecord()));
  // Loading with the directory there: a new player, reported, the directory renamed aside so
  // that the next save can write a file beside it.
  const auto r = Store().LoadSave(dir.path());
  EXPECT_FALSE(r.record);
  EXPECT_EQ(r.report.outcome, SaveOutcome::NewPlayerUnreadable);
  EXPECT_EQ(r.report.problems.size(), 1u);
  EXPECT_EQ(r.report.keptCopy, dir / "gameSave.damaged-1.json");
  EXPECT_TRUE(std::filesystem::is_directory(dir / "gameSave.damaged-1.json"));
  EXPECT_TRUE(Store().WriteSave(dir.path(), test::GoldenRecord()));
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"gameSave.damaged-1.json", "gameSave.json"}));
}

// What can stand in the save's place and is not a file to read: a link (to a file of the player's
// or to something else), a device. None is followed; each is renamed aside, a new player starts
// and the next save writes a plain file beside it, leaving the link's target untouched.
TEST(SaveStore, ALinkOrDeviceNamedLikeTheSaveIsKeptAsideNeverFollowed) {
  const std::string golden = Golden();
  for (const char* what : {"link to a save", "dangling link", "link to a device", "fifo"}) {
    SCOPED_TRACE(what);
    ScratchDir dir;
    ScratchDir elsewhere;
    const std::filesystem::path target = elsewhere / "secret.json";
    // The target holds a perfectly good save outside the folder. If the load followed the link it
    // would return a record, and the check below would catch it.
    WriteBytes(target, golden);
    const std::string w = what;
    if (w == "link to a save") std::filesystem::create_symlink(target, dir / "gameSave.json");
    // The link exists although its target doesn't. An existence check that follows links would see
    // nothing here and report NoFile, leaving the link in place for the next save.
    if (w == "dangling link")
      std::filesystem::create_symlink(dir / "nowhere", dir / "gameSave.json");
    // Reading /dev/zero never reaches an end, so a load that followed this link would not finish
    // by itself.
    if (w == "link to a device")
      std::filesystem::create_symlink("/dev/zero", dir / "gameSave.json");
    // Opening a fifo for reading normally blocks until something opens it for writing, so the type
    // has to be known before an ordinary open.
    if (w == "fifo") {
      ASSERT_EQ(::mkfifo((dir / "gameSave.json").c_str(), 0600), 0);
    }
    const auto r = Store().LoadSave(dir.path());
    EXPECT_FALSE(r.record) << "never read through the link";
    EXPECT_EQ(r.report.outcome, SaveOutcome::NewPlayerUnreadable);
    ASSERT_TRUE(r.report.keptCopy);
    // symlink_status describes the link itself, where status would follow it. The kept entry must
    // still be the link or the fifo, not a copy of what it leads to.
    EXPECT_EQ(std::filesystem::symlink_status(*r.report.keptCopy).type(),
              w == "fifo" ? std::filesystem::file_type::fifo : std::filesystem::file_type::symlink);
    ASSERT_TRUE(Store().WriteSave(dir.path(), test::GoldenRecord()));
    EXPECT_FALSE(std::filesystem::is_symlink(dir / "gameSave.json"));
    EXPECT_EQ(ReadBytes(target), golden);
  }
}

// A file the game can't read (no read permission) or one beyond the size limit: renamed aside,
// which needs neither, before a new player starts.
TEST(SaveStore, AnUnreadableOrOversizedFileIsRenamedAside) {
  {
    ScratchDir dir;
    {
      // The inner block closes the stream, which flushes the text before the file is resized.
      std::ofstream big(dir / "gameSave.json", std::ios::binary);
      big << "{\"saveVersion\": 4, \"coinCount\": 5, \"junk\": \"";
    }
    // One byte over the limit is the smallest size that must be refused. resize_file fills the
    // added length with zero bytes, so nothing large has to be written here.
    std::filesystem::resize_file(dir / "gameSave.json", SaveStore::kMaxFileBytes + 1);
    const auto r = Store().LoadSave(dir.path());
    EXPECT_FALSE(r.record);
    EXPECT_EQ(r.report.outcome, SaveOutcome::NewPlayerUnreadable);
    ASSERT_EQ(r.report.problems.size(), 1u);
    EXPECT_NE(r.report.problems[0].message.find("too large"), std::string::npos);
    ASSERT_TRUE(r.report.keptCopy);
    EXPECT_EQ(std::filesystem::file_size(*r.report.keptCopy), SaveStore::kMaxFileBytes + 1);
  }
  {
    ScratchDir dir;
    WriteBytes(dir / "gameSave.json", Golden());
    std::filesystem::permissions(dir / "gameSave.json", std::filesystem::perms::none);
    // A process with root rights can read the file whatever its mode, and then the case can't be
    // set up. The skip leaves the whole test, which is why this block comes last.
    if (::access((dir / "gameSave.json").c_str(), R_OK) == 0)
      GTEST_SKIP() << "running with the right to read anything";
    const auto r = Store().LoadSave(dir.path());
    EXPECT_FALSE(r.record);
    ASSERT_EQ(r.report.keptCopy, dir / "gameSave.damaged-1.json");
    EXPECT_TRUE(r.report.mayReplace);
    // A rename keeps the file's mode, so the copy is still unreadable and needs the read right
    // before its bytes can be compared.
    std::filesystem::permissions(*r.report.keptCopy, std::filesystem::perms::owner_read);
    EXPECT_EQ(ReadBytes(*r.report.keptCopy), Golden());
  }
}

// In a folder that can't be written nothing can be kept aside: the report forbids replacing the
// file, whatever the load made of it.
TEST(SaveStore, AFileThatCannotBeKeptAsideMayNotBeReplaced) {
  // The two texts take the two ways of keeping a file: version 0 starts a new player and would be
  // renamed, while the cut-off version-4 text can be repaired and would be copied. Both need the
  // right to write in the folder.
  for (const char* bytes :
       {R"({"saveVersion": 0, "coinCount": 1234})", "{\"saveVersion\": 4, \"coinC"}) {
    SCOPED_TRACE(bytes);
    ScratchDir dir;
    WriteBytes(dir / "gameSave.json", bytes);
    // Read and execute let the load find and open the file, while creating or renaming an entry is
    // refused.
    std::filesystem::permissions(
        dir.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    if (::access(dir.path().c_str(), W_OK) == 0) GTEST_SKIP() << "running with every right";
    const auto r = Store().LoadSave(dir.path());
    EXPECT_FALSE(r.report.keptCopy);
    EXPECT_FALSE(r.report.mayReplace);
    // The write right is needed again to delete the folder's contents.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all);
    EXPECT_EQ(ReadBytes(dir / "gameSave.json"), bytes);
  }
}

// The damaged-file matrix: what loading makes of each kind of file, and whether a copy is kept.
TEST(SaveStore, DamagedFileMatrix) {
  const std::string golden = Golden();
  std::string zeroes(4096, '\0');
  std::string flipped = golden;
  // Overwrites the opening quote of "coinCount", so parsing breaks there. The version stands
  // before the break and is kept, while the coins are lost and become 0.
  flipped[golden.find("\"coinCount\"")] = '{';
  struct Case {
    const char* name;
    std::string bytes;
    SaveOutcome outcome;
    bool copyKept;
    // The -1 also serves as the expectation that there is no record, which the loop tests with
    // coinCount >= 0.
    int coinCount;  // of the record, -1 for none
  };
  // The cuts show what survives. After the coins, 1234 is recovered; in the middle of the number
  // only "12" is left, and the result is 0 rather than 12, since a half number can't be believed.
  // A cut within the first 8 bytes loses the version too, and without it there is nothing to
  // repair, so a new player starts.
  const std::vector<Case> cases = {
      {"golden", golden, SaveOutcome::Loaded, false, 1234},
      {"empty", "", SaveOutcome::NewPlayerUnreadable, false, -1},
      {"white space", " \n\t\r\n", SaveOutcome::NewPlayerUnreadable, true, -1},
      {"zero bytes", zeroes, SaveOutcome::NewPlayerUnreadable, true, -1},
      {"text", "hello, this is not a save", SaveOutcome::NewPlayerUnreadable, true, -1},
      {"array", "[1, 2, 3]", SaveOutcome::NewPlayerUnreadable, true, -1},
      {"number", "4", SaveOutcome::NewPlayerUnreadable, true, -1},
      {"version as text", R"({"saveVersion": "4", "coinCount": 5})",
       SaveOutcome::NewPlayerUnreadable, true, -1},
      {"no version", R"({"coinCount": 5})", SaveOutcome::NewPlayerNoVersion, true, -1},
      {"version 0", R"({"saveVersion": 0, "coinCount": 1234})", SaveOutcome::NewPlayerNoVersion,
       true, -1},
      {"negative version", R"({"saveVersion": -4, "coinCount": 1234})",
       SaveOutcome::NewPlayerNoVersion, true, -1},
      {"newer version", R"({"saveVersion": 5, "coinCount": 5})", SaveOutcome::NewPlayerNewerVersion,
       true, -1},
      {"truncated after coins", golden.substr(0, golden.find("\"lastLaunch")),
       SaveOutcome::Repaired, true, 1234},
      {"truncated in the coins", golden.substr(0, golden.find("1234") + 2), SaveOutcome::Repaired,
       true, 0},
      {"truncated before coins", golden.substr(0, golden.find("\"coinCount\"")),
       SaveOutcome::Repaired, true, 0},
      {"truncated in the first member", golden.substr(0, 8), SaveOutcome::NewPlayerUnreadable, true,
       -1},
      {"a byte flipped", flipped, SaveOutcome::Repaired, true, 0},
      {"trailing text", golden + "\n}garbage", SaveOutcome::Repaired, true, 1234},
      {"two objects", golden + golden, SaveOutcome::Repaired, true, 1234},
      {"comment", "// my save\n" + golden, SaveOutcome::NewPlayerUnreadable, true, -1},
      {"invalid UTF-8",
       R"({"saveVersion": 4, "coinCount": 3, "selectedLanguage": "e)"
       "\xFF"
       R"(n"})",
       SaveOutcome::Repaired, true, 3},
      {"wrong type", R"({"saveVersion": 4, "coinCount": "lots"})", SaveOutcome::Repaired, true, 0},
      {"missing members", R"({"saveVersion": 4, "coinCount": 77})", SaveOutcome::Repaired, true,
       77},
      {"old version damaged", R"({"saveVersion": 2, "coinCount": 12, "results": [], )",
       SaveOutcome::Repaired, true, 12},
  };
  for (const auto& c : cases) {
    ScratchDir dir;
    WriteBytes(dir / "gameSave.json", c.bytes);
    const auto r = Store().LoadSave(dir.path());
    EXPECT_EQ(r.report.outcome, c.outcome)
        << c.name << ": " << SaveOutcomeName(r.report.outcome) << "\n"
        << Problems(r.report);
    EXPECT_EQ(r.record.has_value(), c.coinCount >= 0) << c.name;
    if (r.record) {
      EXPECT_EQ(r.record->coinCount, c.coinCount) << c.name;
      EXPECT_TRUE(r.record->IsComplete()) << c.name;
    }
    // Holds exactly when there is a record and no problem, so a file that gives a new player never
    // counts as loading as it is.
    EXPECT_EQ(r.report.LoadsAsItIs(), r.report.problems.empty() && r.record.has_value()) << c.name;
    EXPECT_EQ(r.report.keptCopy.has_value(), c.copyKept) << c.name;
    if (r.report.keptCopy) {
      EXPECT_EQ(ReadBytes(*r.report.keptCopy), c.bytes) << c.name;
      const std::string kept = r.report.keptCopy->filename().string();
      // A save from a newer version is not damaged, and its copy gets a name of its own. The
      // number is 1 because each case starts in an empty folder.
      EXPECT_EQ(kept, c.outcome == SaveOutcome::NewPlayerNewerVersion ? "gameSave.newer-1.json"
                                                                      : "gameSave.damaged-1.json")
          << c.name;
    }
    // A repaired file is left as it was until the next save (a copy beside it); one a new player
    // starts over is renamed aside (but for an empty file, which holds nothing).
    if (r.record || !c.copyKept) {
      EXPECT_EQ(ReadBytes(dir / "gameSave.json"), c.bytes) << c.name;
      EXPECT_EQ(dir.Entries().size(), c.copyKept ? 2u : 1u) << c.name;
    } else {
      // The one entry is the renamed file: gameSave.json itself is gone.
      EXPECT_EQ(dir.Entries().size(), 1u) << c.name;
    }
    // True even for the empty file that got no copy, because replacing it loses nothing.
    EXPECT_TRUE(r.report.mayReplace) << c.name;
  }
}

// Every truncation of a real save loads without a crash, recovers what came before the cut
// and keeps a copy; and the repaired record saves and loads as it is.
TEST(SaveStore, EveryTruncationRecovers) {
  const std::string golden = Golden();
  const SaveStore store = Store();
  // The position just after the coin digits. find returns the first "1234", and this relies on
  // "coinCount" being written before "lastLaunchTimestamp", whose value 1712345678901 contains the
  // same digits.
  const std::size_t coinsEnd = golden.find("1234") + 4;
  for (std::size_t n = 1; n < golden.size(); ++n) {
    const auto r = store.ReadSave(std::string_view(golden).substr(0, n));
    ASSERT_FALSE(r.report.problems.empty()) << n;
    // Strictly greater, so at least one character follows the digits. At n == coinsEnd the text
    // ends in 1234 and more digits could have followed, so no coin count is demanded there.
    if (n > coinsEnd) {
      ASSERT_TRUE(r.record) << n;
      ASSERT_EQ(r.record->coinCount, 1234) << n;
    }
    // Very short cuts lose the version and give no record, which is allowed. Whatever record does
    // come back must write and read again without a single repair.
    if (r.record) {
      const auto again = store.ReadSave(SaveJson::Write(*r.record));
      ASSERT_EQ(again.report.outcome, SaveOutcome::Loaded) << n;
      ASSERT_EQ(*again.record, *r.record) << n;
    }
  }
}

TEST(SaveStore, DamagedFileThenSaveThenLoad) {
  ScratchDir dir;
  const std::string damaged = R"({"saveVersion": 4, "coinCount": 40, "vehicles": "broken"})";
  WriteBytes(dir / "gameSave.json", damaged);
  const auto first = Store().LoadSave(dir.path());
  ASSERT_TRUE(first.record);
  EXPECT_EQ(first.report.outcome, SaveOutcome::Repaired);
  // Saving the repaired record replaces the damaged file, so the copy made while loading is then
  // the only place where the original bytes remain.
  ASSERT_TRUE(Store().WriteSave(dir.path(), *first.record));
  const auto second = Store().LoadSave(dir.path());
  EXPECT_EQ(second.report.outcome, SaveOutcome::Loaded);
  EXPECT_EQ(second.record->coinCount, 40);
  EXPECT_EQ(ReadBytes(dir / "gameSave.damaged-1.json"), damaged);
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"gameSave.damaged-1.json", "gameSave.json"}));
}

TEST(SaveStore, KeptCopiesAreNeverOverwritten) {
  ScratchDir dir;
  WriteBytes(dir / "gameSave.damaged-1.json", "an earlier copy");
  WriteBytes(dir / "gameSave.json", "{broken one");
  // Number 1 is taken by the earlier copy, so the next free number is used.
  EXPECT_EQ(Store().LoadSave(dir.path()).report.keptCopy, dir / "gameSave.damaged-2.json");
  EXPECT_EQ(Store().LoadSave(dir.path()).report.outcome, SaveOutcome::NoFile) << "renamed aside";
  // A repaired file stays in place with a copy; loading it again (the game stopped before
  // saving) makes no duplicate.
  const std::string repaired = R"({"saveVersion": 4, "coinCount": "many"})";
  WriteBytes(dir / "gameSave.json", repaired);
  EXPECT_EQ(Store().LoadSave(dir.path()).report.keptCopy, dir / "gameSave.damaged-3.json");
  // Still number 3: the file's bytes equal those of a copy already kept, so no other is made.
  // Without this, each start of the game before a save would add a file.
  EXPECT_EQ(Store().LoadSave(dir.path()).report.keptCopy, dir / "gameSave.damaged-3.json");
  WriteBytes(dir / "gameSave.json", "{broken two");
  EXPECT_EQ(Store().LoadSave(dir.path()).report.keptCopy, dir / "gameSave.damaged-4.json");
  EXPECT_EQ(ReadBytes(dir / "gameSave.damaged-1.json"), "an earlier copy");
  EXPECT_EQ(ReadBytes(dir / "gameSave.damaged-2.json"), "{broken one");
  EXPECT_EQ(ReadBytes(dir / "gameSave.damaged-3.json"), repaired);
  EXPECT_EQ(ReadBytes(dir / "gameSave.damaged-4.json"), "{broken two");
}

TEST(SaveStore, GetSaveVersion) {
  struct Case {
    const char* text;
    int version;
  };
  // 0 means a readable object without a version, -1 that no version could be read at all. A
  // version newer than 4 is returned as it stands, and a version given as text counts as
  // unreadable.
  const Case cases[] = {{R"({"saveVersion": 2})", 2},
                        {R"({})", 0},
                        {R"({"saveVersion": 9})", 9},
                        {"nonsense", -1},
                        {"", -1},
                        {R"({"saveVersion": "1"})", -1}};
  for (const auto& c : cases) {
    ScratchDir dir;
    WriteBytes(dir / "gameSave.json", c.text);
    EXPECT_EQ(Store().GetSaveVersion(dir.path()), c.version) << c.text;
  }
}

}  // namespace
}  // namespace zk
