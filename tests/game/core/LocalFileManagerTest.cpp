/*
 * Checks how listed files are copied from the package's streaming folder into the private data
 * folder, and which entries are refused. The first test calls Resolve on paths alone. The others
 * build a package in a temporary folder, point the data folder beside it, wake a configured
 * component, run one frame and then look at what is on disk.
 */
#include "game/core/LocalFileManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so a missing copy fails the comparison
// with its expected text instead of stopping the test.
std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(LocalFileManagerResolve, KeepsPlainRelativeEntriesAndRefusesAnyWayOut) {
  const fs::path root = "/private";
  struct Case {
    const char* path;
    const char* filename;
    std::optional<const char*> expected;
  };
  // Some refused entries would still end inside the folder: "legal/.." with x.html, or
  // "sub/x.html" as a filename. A ".." step is refused wherever it leads, and the filename has to
  // be a single name. Backslashes are refused as well, although POSIX treats them as ordinary
  // characters.
  const Case cases[] = {
      {"legal", "legal-en.html", "/private/legal/legal-en.html"},
      {"", "notes.txt", "/private/notes.txt"},
      {"a/b", "c.txt", "/private/a/b/c.txt"},
      {"./legal/", "x.html", "/private/legal/x.html"},
      {"legal..old", "x..y", "/private/legal..old/x..y"},  // dots inside a name are fine
      // Refused: everything that leaves the folder or names no file.
      {"/etc", "passwd", std::nullopt},
      {"..", "escape.txt", std::nullopt},
      {"legal/../..", "escape.txt", std::nullopt},
      {"legal/..", "x.html", std::nullopt},
      {"legal", "../escape.txt", std::nullopt},
      {"legal", "/etc/passwd", std::nullopt},
      {"legal", "sub/x.html", std::nullopt},
      {"legal", "", std::nullopt},
      {"legal", ".", std::nullopt},
      {"legal", "..", std::nullopt},
      {"..\\..", "x", std::nullopt},
      {"legal", "a\\..\\x", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " | " + c.filename);
    const auto got = zk::LocalFileManager::Resolve(root, zk::LocalFile{c.path, c.filename});
    if (c.expected) {
      ASSERT_TRUE(got);
      // Compares the text, so the path must come back tidied: "./legal/" with x.html gives
      // /private/legal/x.html.
      EXPECT_EQ(got->string(), *c.expected);
    } else {
      EXPECT_FALSE(got) << got->string();
    }
  }
  // A name with a NUL inside (only a std::string can hold one).
  EXPECT_FALSE(zk::LocalFileManager::Resolve(root, zk::LocalFile{"legal", std::string("x\0y", 3)}));
  EXPECT_FALSE(zk::LocalFileManager::Resolve("", zk::LocalFile{"legal", "x.html"}))
      << "no folder, no place";
}

class LocalFileManagerTest : public testing_support::EngineTest {
 protected:
  // The file secret.txt lies one level above the streaming folder, where an entry with ".." would
  // find a real file to copy.
  LocalFileManagerTest() {
    assetsDir = (fs::path(tmp.path()) / "package").string();
    tmp.Write("package/streaming/legal/legal-en.html", "<p>en</p>");
    tmp.Write("package/streaming/legal/legal-fr.html", "<p>fr</p>");
    tmp.Write("package/streaming/readme.txt", "top level");
    tmp.Write("package/secret.txt", "not for copying");
  }
  // The engine is initialised again with its current options and a changed data folder, so the
  // base SetUp has to run first.
  void SetUp() override {
    EngineTest::SetUp();
    engine::ApplicationOptions options = engine::Application::options();
    options.dataDir = Private().string();
    engine::Application::Init(options);
  }
  fs::path Private() const { return fs::path(tmp.path()) / "private"; }

  // Configured before it wakes, as a scene file would.
  zk::LocalFileManager* Start(std::vector<zk::LocalFile> files) {
    engine::GameObject* go = engine::GameObject::Create("Copier");
    // Adding the component to an active object would wake it while its list is still empty.
    go->SetActive(false);
    auto* copier = go->AddComponent<zk::LocalFileManager>();
    copier->localFilePaths = std::move(files);
    go->SetActive(true);
    return copier;
  }

  // Every file under the temporary folder, relative to it.
  std::vector<std::string> AllFiles() const {
    std::vector<std::string> out;
    for (auto& e : fs::recursive_directory_iterator(tmp.path()))
      if (e.is_regular_file()) out.push_back(fs::relative(e.path(), tmp.path()).string());
    // Directory iteration has no fixed order, and the lists are compared element by element.
    std::sort(out.begin(), out.end());
    return out;
  }

  testing_support::TempDir tmp;
};

TEST_F(LocalFileManagerTest, CopiesTheConfiguredFilesIntoThePrivateFolder) {
  zk::LocalFileManager* copier =
      Start({{"legal", "legal-en.html"}, {"legal", "legal-fr.html"}, {"", "readme.txt"}});
  // One frame has to be enough to finish the copies, leaving none pending.
  Frames(1);
  EXPECT_EQ(copier->PendingCopies(), 0);
  EXPECT_EQ(Read(Private() / "legal" / "legal-en.html"), "<p>en</p>");
  EXPECT_EQ(Read(Private() / "legal" / "legal-fr.html"), "<p>fr</p>");
  EXPECT_EQ(Read(Private() / "readme.txt"), "top level");
}

TEST_F(LocalFileManagerTest, ReplacesAnEarlierCopy) {
  tmp.Write("private/legal/legal-en.html", "old text");
  Start({{"legal", "legal-en.html"}});
  Frames(1);
  EXPECT_EQ(Read(Private() / "legal" / "legal-en.html"), "<p>en</p>");
}

TEST_F(LocalFileManagerTest, SkipsMissingSourcesAndRefusedEntriesAndCopiesTheRest) {
  const std::vector<std::string> before = AllFiles();
  // The good entry comes last, so it is copied only if the refused ones before it do not end the
  // run. Both secret.txt entries point at the real file in the package; followed, they would put a
  // copy directly in the temporary folder, where AllFiles would list it.
  Start({{"legal", "legal-de.html"},  // not in the package
         {"..", "secret.txt"},        // reads outside the streaming folder
         {"../../outside", "x.txt"},  // writes outside the private folder
         {"legal", "../../secret.txt"},
         {"/tmp", "x.txt"},
         {"legal", "legal-en.html"}});
  Frames(1);

  std::vector<std::string> expected = before;
  expected.push_back("private/legal/legal-en.html");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(AllFiles(), expected) << "the one good entry is copied, nothing else is written";
  EXPECT_FALSE(fs::exists(Private() / "legal" / "legal-de.html"));
}

TEST_F(LocalFileManagerTest, DoesNotWriteThroughALinkThatLeavesThePrivateFolder) {
  fs::create_directories(Private());
  fs::create_directories(fs::path(tmp.path()) / "elsewhere");
  // The entry itself is a plain relative path that Resolve accepts; it is the link on disk that
  // leads out. Checking the text of the path is therefore not enough, the real target folder
  // counts.
  fs::create_directory_symlink(fs::path(tmp.path()) / "elsewhere", Private() / "legal");
  Start({{"legal", "legal-en.html"}});
  Frames(1);
  EXPECT_FALSE(fs::exists(fs::path(tmp.path()) / "elsewhere" / "legal-en.html"));
}

}  // namespace
