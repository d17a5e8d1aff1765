// FileIO with the safety rule: a write never loses the previous content.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <string>

#include "game/core/FileIO.h"
#include "tests/game/core/SaveTestUtil.h"

namespace zk {
namespace {

using test::ReadBytes;
using test::ScratchDir;
using test::WriteBytes;

// Writes short, longer and then empty content to the same path. Each result must be exactly the
// new bytes, with no tail of the old ones, and the folder listing shows that no temporary file
// remains.
TEST(FileIO, WritesTheBytesAndLeavesNoTemporaryFile) {
  ScratchDir dir;
  const auto file = dir / "gameSave.json";
  ASSERT_TRUE(FileIO::WriteFileAtomic(file, "first"));
  EXPECT_EQ(ReadBytes(file), "first");
  ASSERT_TRUE(FileIO::WriteFileAtomic(file, "second, longer"));
  EXPECT_EQ(ReadBytes(file), "second, longer");
  ASSERT_TRUE(FileIO::WriteFileAtomic(file, ""));
  EXPECT_EQ(ReadBytes(file), "");
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"gameSave.json"});
}

TEST(FileIO, ALeftoverTemporaryFileIsReplaced) {
  ScratchDir dir;
  const auto file = dir / "gameSave.json";
  // Longer than the new content (24 bytes against 5), so a leftover that was not emptied first
  // would show behind "whole".
  WriteBytes(FileIO::TempPathFor(file), "half a save from a crash");
  ASSERT_TRUE(FileIO::WriteFileAtomic(file, "whole"));
  EXPECT_EQ(ReadBytes(file), "whole");
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"gameSave.json"});
}

TEST(FileIO, ALinkAtTheTemporaryPathIsNotFollowed) {
  ScratchDir dir;
  const auto file = dir / "gameSave.json";
  const auto victim = dir / "other.txt";
  WriteBytes(victim, "keep me");
  // Writing through this link would overwrite other.txt, and renaming the link into place would
  // leave the save as a link. The three checks below rule out both.
  std::filesystem::create_symlink(victim, FileIO::TempPathFor(file));
  ASSERT_TRUE(FileIO::WriteFileAtomic(file, "save"));
  EXPECT_EQ(ReadBytes(victim), "keep me");
  EXPECT_EQ(ReadBytes(file), "save");
  EXPECT_FALSE(std::filesystem::is_symlink(file));
}

TEST(FileIO, FailsQuietlyWithoutAFolder) {
  ScratchDir dir;
  EXPECT_FALSE(FileIO::WriteFileAtomic(dir / "missing" / "gameSave.json", "x"));
  // The missing folder is not created on the way either.
  EXPECT_TRUE(dir.Entries().empty());
}

TEST(FileIO, FailsQuietlyWithADirectoryInTheWay) {
  ScratchDir dir;
  const auto file = dir / "gameSave.json";
  // A rename can't put a file over a directory. The attempt has to fail, leave the directory's
  // content alone and remove its own temporary file.
  std::filesystem::create_directory(file);
  WriteBytes(file / "inside", "untouched");
  EXPECT_FALSE(FileIO::WriteFileAtomic(file, "x"));
  EXPECT_TRUE(std::filesystem::is_directory(file));
  EXPECT_EQ(ReadBytes(file / "inside"), "untouched");
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"gameSave.json"});  // no temporary file left
}

TEST(FileIO, FailsQuietlyWithADirectoryAtTheTemporaryPath) {
  ScratchDir dir;
  const auto file = dir / "gameSave.json";
  WriteBytes(file, "previous");
  std::filesystem::create_directory(FileIO::TempPathFor(file));
  // The entry inside keeps the directory from being removed as if it were an empty leftover.
  WriteBytes(FileIO::TempPathFor(file) / "x", "");
  EXPECT_FALSE(FileIO::WriteFileAtomic(file, "new"));
  EXPECT_EQ(ReadBytes(file), "previous");
}

// Storage running out in the middle of the write (simulated with a file size limit, which works
// for root too): the previous content stays, the half-written temporary file goes.
TEST(FileIO, StorageFullMidWriteKeepsThePreviousFile) {
  ScratchDir dir;
  const auto file = dir / "gameSave.json";
  // Small enough to fit under the 4096-byte limit set below, while the 100000 bytes of the new
  // content are not.
  const std::string previous(3000, 'p');
  ASSERT_TRUE(FileIO::WriteFileAtomic(file, previous));

  struct rlimit old {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  // By default this signal ends the process. Ignored, it lets the write past the limit fail with
  // an error that the code can handle.
  const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  // Lowers only the soft limit; the hard limit stays, so the old value can be restored without
  // special rights.
  small.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  // The result is checked only after the limit and the handler are restored, because both apply to
  // the whole process, including gtest's own output.
  const bool ok = FileIO::WriteFileAtomic(file, std::string(100000, 'n'));
  ::setrlimit(RLIMIT_FSIZE, &old);
  ::signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(ok);
  EXPECT_EQ(ReadBytes(file), previous);
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"gameSave.json"});
}

TEST(FileIO, FailsQuietlyInAFolderThatIsNotWritable) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into any folder";
  ScratchDir dir;
  const auto file = dir / "gameSave.json";
  WriteBytes(file, "previous");
  // Read and execute still allow listing and entering the folder, but no new entry can be made in
  // it, so the temporary file can't be created.
  std::filesystem::permissions(
      dir.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  EXPECT_FALSE(FileIO::WriteFileAtomic(file, "new"));
  // Restored before the scratch folder is cleaned up. The check above is an EXPECT, so this line
  // is reached even when it fails.
  std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all);
  EXPECT_EQ(ReadBytes(file), "previous");
}

TEST(FileIO, ReadTellsMissingFromUnreadable) {
  ScratchDir dir;
  EXPECT_EQ(FileIO::ReadFile(dir / "none.json").status, FileIO::ReadStatus::NotFound);
  EXPECT_EQ(FileIO::ReadFile(dir / "no" / "folder.json").status, FileIO::ReadStatus::NotFound);
  // A path that runs through a plain file counts as missing, not as an error, since nothing can
  // exist below it.
  WriteBytes(dir / "plain", "not a folder");
  EXPECT_EQ(FileIO::ReadFile(dir / "plain" / "x.json").status, FileIO::ReadStatus::NotFound);
  std::filesystem::create_directory(dir / "adir");
  const auto asDir = FileIO::ReadFile(dir / "adir");
  EXPECT_EQ(asDir.status, FileIO::ReadStatus::Error);
  EXPECT_FALSE(asDir.error.empty());
  // Opening a pipe for reading normally waits for a writer, and there is none here. The read has
  // to report an error instead of hanging.
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  EXPECT_EQ(FileIO::ReadFile(dir / "fifo").status, FileIO::ReadStatus::Error);
  // Multiplying by 7, an odd number, runs through all 256 byte values, zero included (index 37
  // gives 259, which becomes 3). Text conversion, a stop at a zero byte or a short read would all
  // show.
  std::string big(300000, '\0');
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
  WriteBytes(dir / "big", big);
  const auto read = FileIO::ReadFile(dir / "big");
  EXPECT_EQ(read.status, FileIO::ReadStatus::Ok);
  EXPECT_EQ(read.bytes, big);
}

TEST(FileIO, DeleteIsQuiet) {
  ScratchDir dir;
  const auto file = dir / "gameSave.json";
  WriteBytes(file, "x");
  EXPECT_TRUE(FileIO::DeleteFileAt(file));
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_TRUE(FileIO::DeleteFileAt(file));  // nothing there: nothing left
  EXPECT_TRUE(FileIO::DeleteFileAt(dir / "no" / "folder"));
  std::filesystem::create_directory(file);
  EXPECT_FALSE(FileIO::DeleteFileAt(file));  // a directory is not deleted
}

TEST(FileIO, PersistentPathJoinsNames) {
  ScratchDir dir;
  // The path is shared by the whole process, so the old value is kept and put back at the end for
  // the tests that follow.
  const auto before = FileIO::GetPersistentPath();
  FileIO::SetPersistentPath(dir.path());
  EXPECT_EQ(FileIO::PathFor("gameSave.json"), dir / "gameSave.json");
  GameSave4 g;
  g.saveVersion = 4;
  EXPECT_TRUE(FileIO::SaveFile(g, "gameSave.json"));
  // The first 20 characters reach just past the 4, which pins the version as the first member and
  // the indent as two spaces.
  EXPECT_EQ(ReadBytes(dir / "gameSave.json").substr(0, 20), "{\n  \"saveVersion\": 4");
  EXPECT_TRUE(FileIO::DeleteFile("gameSave.json"));
  EXPECT_FALSE(std::filesystem::exists(dir / "gameSave.json"));
  FileIO::SetPersistentPath(before);
}

TEST(FileIO, KeptCopiesNeverOverwriteEachOther) {
  ScratchDir dir;
  const auto file = dir / "gameSave.json";
  // Only works out a name: the tag and number go between the stem and the extension.
  EXPECT_EQ(FileIO::KeptCopyPath(file, "damaged", 3), dir / "gameSave.damaged-3.json");
  const auto a = FileIO::KeepCopy(file, "first damage", "damaged");
  ASSERT_TRUE(a);
  EXPECT_EQ(*a, dir / "gameSave.damaged-1.json");
  // The same bytes again (the game stopped before its next save): no second copy.
  EXPECT_EQ(FileIO::KeepCopy(file, "first damage", "damaged"), a);
  const auto b = FileIO::KeepCopy(file, "second damage", "damaged");
  ASSERT_TRUE(b);
  EXPECT_EQ(*b, dir / "gameSave.damaged-2.json");
  // Only the newest copy is compared. That is number 2, with other bytes, so the match with number
  // 1 doesn't count and number 3 is written.
  const auto c = FileIO::KeepCopy(file, "first damage", "damaged");  // differs from the newest
  EXPECT_EQ(*c, dir / "gameSave.damaged-3.json");
  // Each tag has its own numbering, so the first "newer" copy is number 1 despite three damaged
  // ones.
  const auto d = FileIO::KeepCopy(file, "v9", "newer");
  EXPECT_EQ(*d, dir / "gameSave.newer-1.json");
  EXPECT_EQ(ReadBytes(*a), "first damage");
  EXPECT_EQ(ReadBytes(*b), "second damage");
  EXPECT_EQ(ReadBytes(*c), "first damage");
  // Something else in the way of a name: skipped, not replaced.
  std::filesystem::create_directory(dir / "gameSave.damaged-4.json");
  const auto e = FileIO::KeepCopy(file, "third", "damaged");
  EXPECT_EQ(*e, dir / "gameSave.damaged-5.json");
  // Without a folder no copy can be made, and the empty result tells the caller so.
  EXPECT_FALSE(FileIO::KeepCopy(dir / "missing" / "gameSave.json", "x", "damaged"));
}

}  // namespace
}  // namespace zk
