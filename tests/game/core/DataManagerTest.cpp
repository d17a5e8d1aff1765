// The save service over real files in a private files folder of its own.
#include "game/core/DataManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/serial/AssetDatabase.h"
#include "game/core/FileIO.h"
#include "game/core/PlayerData.h"
#include "game/core/SaveStore.h"
#include "game/core/TransitoryLevelData.h"
#include "game/vehicle/VehicleData.h"
#include "tests/game/core/SaveTestUtil.h"
#include "tests/support/EngineFixture.h"

namespace {

using zk::test::ReadBytes;
using zk::test::SavesDataDir;
using zk::test::WriteBytes;

// SetUp prepares the folder and the progress asset but does not start the service. Tests put their
// files in place first and then call Start(), because the load happens there and only once for
// each service.
class DataManagerTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::ApplicationOptions options = engine::Application::options();
    options.dataDir = dir.path().string();
    // Initialises again so that the new data folder takes effect. The progress asset is created
    // afterwards, and a test that calls Init itself creates it anew before Start().
    engine::Application::Init(options);
    progress = engine::AssetDatabase::Create<zk::PlayerData>("PlayerData");
  }

  // The service as the game starts it: created, and loading, on first use.
  zk::DataManager* Start() { return zk::DataManager::Instance(); }

  std::filesystem::path SaveFile() const { return dir / "gameSave.json"; }
  // Only useful before Start(); a file changed later is not read by the running service.
  void PutSave(const std::string& fixture) {
    WriteBytes(SaveFile(), ReadBytes(SavesDataDir() / fixture));
  }
  // Reads the version from the file on disk, not from the service, so a record migrated only in
  // memory still shows its old number here.
  int FileVersion() const { return zk::SaveStore().GetSaveVersion(dir.path()); }

  // Belongs to the fixture and not to SetUp, so its files survive when a test calls TearDown and
  // SetUp by hand between cases.
  zk::test::ScratchDir dir;
  zk::PlayerData* progress = nullptr;
};

TEST_F(DataManagerTest, WithoutAFileANewPlayerStartsAndTheFirstSaveWritesVersion4) {
  // Taken before Start(), so the launch time stamped on a new player can't be earlier than this.
  const std::int64_t before = zk::SaveStore::SystemNow();
  zk::DataManager* dm = Start();

  ASSERT_EQ(dm->playerData, progress) << "a bare service uses the game's progress asset";
  ASSERT_TRUE(progress->IsInitialised());
  EXPECT_EQ(dm->LastLoadReport().outcome, zk::SaveOutcome::NoFile);
  EXPECT_GE(progress->Record().lastLaunchTimestamp, before);
  EXPECT_TRUE(progress->Record().seasonalEvents.has_value());
  EXPECT_FALSE(std::filesystem::exists(SaveFile())) << "loading never writes";

  dm->Save();
  EXPECT_TRUE(dm->LastSaveSucceeded());
  EXPECT_EQ(FileVersion(), 4);
  // Reads the file back through a separate store. Loaded, as opposed to Repaired, means the first
  // save was complete as written.
  const auto reread = zk::SaveStore().LoadSave(dir.path());
  EXPECT_EQ(reread.report.outcome, zk::SaveOutcome::Loaded);
  ASSERT_TRUE(reread.record);
  EXPECT_EQ(reread.record->selectedVehiclePosition, 0);
}

TEST_F(DataManagerTest, AVersion4FileLoadsAndSavesBackByteForByte) {
  PutSave("golden_v4.json");
  zk::DataManager* dm = Start();
  EXPECT_EQ(dm->LastLoadReport().outcome, zk::SaveOutcome::Loaded);
  EXPECT_EQ(dm->GetSaveVersion(), 4);

  dm->Save();
  // Equal bytes mean that loading and saving altered no value, no member order and no spacing.
  EXPECT_EQ(ReadBytes(SaveFile()), ReadBytes(SavesDataDir() / "golden_v4.json"));
}

// Older files migrate in memory; the file keeps its version until the next save, which writes
// exactly the migrated record.
TEST_F(DataManagerTest, OlderVersionsMigrateInMemoryAndReachTheFileOnSave) {
  // The version is what the file must still hold after loading; migrated names the exact bytes
  // expected after the save. For v2.json the file stays at 2 after Start(), and Save() then makes
  // it equal to v2.migrated.json.
  struct Case {
    const char* file;
    int version;
    const char* migrated;
  };
  for (const Case& c :
       {Case{"v1_agreed.json", 1, "v1_agreed.migrated.json"},
        Case{"v2.json", 2, "v2.migrated.json"}, Case{"v3.json", 3, "v3.migrated.json"}}) {
    SCOPED_TRACE(c.file);
    // A service loads only once, so each case needs a new engine and a new service. The first
    // TearDown here answers gtest's own SetUp, and gtest's final TearDown answers the last SetUp
    // of the loop.
    TearDown();
    SetUp();
    PutSave(c.file);
    zk::DataManager* dm = Start();
    EXPECT_EQ(dm->LastLoadReport().outcome, zk::SaveOutcome::Migrated);
    EXPECT_EQ(FileVersion(), c.version) << "a migrated record is not written back at once";

    dm->Save();
    EXPECT_EQ(ReadBytes(SaveFile()), ReadBytes(SavesDataDir() / c.migrated));
  }
}

TEST_F(DataManagerTest, ADamagedFileIsKeptAsideAndTheNextSaveReplacesIt) {
  struct Case {
    const char* bytes;
    zk::SaveOutcome outcome;
  };
  // The outcome depends on how much can be read. Plain text and a bare array give nothing to
  // recover. An object that is cut short or has a wrongly typed member still has version 4 and is
  // repaired. Versions 0 and -3 and a missing version start a new player, even though coinCount is
  // readable.
  for (const Case& c :
       {Case{"not a save at all", zk::SaveOutcome::NewPlayerUnreadable},
        Case{"{\"saveVersion\": 4, \"coinCount\": ", zk::SaveOutcome::Repaired},
        Case{"{\"saveVersion\": 4, \"coinCount\": \"lots\"}", zk::SaveOutcome::Repaired},
        Case{"[1, 2, 3]", zk::SaveOutcome::NewPlayerUnreadable},
        Case{"{\"saveVersion\": 0, \"coinCount\": 1234}", zk::SaveOutcome::NewPlayerNoVersion},
        Case{"{\"saveVersion\": -3, \"coinCount\": 1234}", zk::SaveOutcome::NewPlayerNoVersion},
        Case{"{\"coinCount\": 1234}", zk::SaveOutcome::NewPlayerNoVersion}}) {
    SCOPED_TRACE(c.bytes);
    TearDown();
    SetUp();
    // The scratch folder outlives TearDown, so copies kept by earlier cases are cleared and each
    // case starts in an empty folder.
    std::filesystem::remove_all(dir.path());
    std::filesystem::create_directories(dir.path());
    WriteBytes(SaveFile(), c.bytes);
    zk::DataManager* dm = Start();

    EXPECT_EQ(dm->LastLoadReport().outcome, c.outcome);
    // An ASSERT because the lines below dereference the optional path.
    ASSERT_TRUE(dm->LastLoadReport().keptCopy);
    EXPECT_EQ(ReadBytes(*dm->LastLoadReport().keptCopy), c.bytes);
    EXPECT_TRUE(progress->IsInitialised()) << "the player starts, fresh or recovered";

    dm->Save();
    EXPECT_EQ(FileVersion(), 4);
    EXPECT_EQ(ReadBytes(*dm->LastLoadReport().keptCopy), c.bytes) << "the copy stays";
  }
}

// What the load found goes to the log once, quietly (a warning, not an error); so does the first
// of a run of failed saves.
TEST_F(DataManagerTest, TheLoadAndAFailedSaveAreLoggedOnce) {
  std::vector<std::string> warnings;
  // Installed before Start() so that the warning from the load is caught too. The lambda refers to
  // the local vector, which is why the sink is removed at the end of the test.
  engine::Log::SetSink([&](engine::Log::Level level, const std::string& m) {
    if (level == engine::Log::Level::Warning) warnings.push_back(m);
    if (level == engine::Log::Level::Error) ADD_FAILURE() << m;
  });
  WriteBytes(SaveFile(), R"({"saveVersion": 4, "coinCount": "lots"})");
  zk::DataManager* dm = Start();
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("repaired"), std::string::npos) << warnings[0];
  // The warning has to name the member that was wrong, by its path in the JSON, and the file the
  // old bytes went to.
  EXPECT_NE(warnings[0].find("/coinCount"), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[0].find("gameSave.damaged-1.json"), std::string::npos) << warnings[0];

  // Puts a directory with something in it where the temporary file would go. It can't be opened
  // for writing or simply unlinked, so saves fail, and this works for root as well.
  std::filesystem::create_directories(zk::FileIO::TempPathFor(SaveFile()) / "blocker");
  dm->Save();
  // The second failure in a row adds no line: the count goes from 1 to 2 over both saves.
  dm->Save();
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_NE(warnings[1].find("could not write"), std::string::npos) << warnings[1];
  // With the way clear the next save succeeds, and a success logs no warning, so the count stays
  // at 2.
  std::filesystem::remove_all(zk::FileIO::TempPathFor(SaveFile()));
  dm->Save();
  EXPECT_TRUE(dm->LastSaveSucceeded());
  EXPECT_EQ(warnings.size(), 2u);
  engine::Log::SetSink({});
}

// When the file can't be kept aside (here every kept name is taken, as a full disk or a folder
// that can't be written would make it), the game plays on but never writes over it, not even
// when it quits; the player's erase is the one way past it.
TEST_F(DataManagerTest, AFileThatCouldNotBeKeptAsideIsNeverReplaced) {
  // Takes every number that a kept copy may use. The files are empty, so none can pass for an
  // existing copy of the damaged bytes. They are made once and serve both cases, since the folder
  // survives TearDown.
  for (int n = 1; n <= 10000; ++n) {
    WriteBytes(dir / ("gameSave.damaged-" + std::to_string(n) + ".json"), "");
  }
  // The first file starts a new player and the second is repaired. Both ways of loading must
  // refuse to replace a file that has no copy.
  for (const char* bytes :
       {R"({"saveVersion": 0, "coinCount": 1234})", R"({"saveVersion": 4, "coinCount": "1234"})"}) {
    SCOPED_TRACE(bytes);
    TearDown();
    SetUp();
    WriteBytes(SaveFile(), bytes);
    zk::DataManager* dm = Start();
    EXPECT_FALSE(dm->LastLoadReport().keptCopy);
    EXPECT_FALSE(dm->LastLoadReport().mayReplace);
    EXPECT_TRUE(progress->IsInitialised());
    dm->Save();
    EXPECT_FALSE(dm->LastSaveSucceeded());
    engine::Application::Shutdown();  // the save on quit is refused too
    EXPECT_EQ(ReadBytes(SaveFile()), bytes);
  }
  // The loop ended with Shutdown, so the engine is started again by hand on the same folder, where
  // the second case's file still lies. That file already says version 4, so the success flag is
  // what shows that ClearData wrote.
  engine::ApplicationOptions options = engine::Application::options();
  options.dataDir = dir.path().string();
  engine::Application::Init(options);
  progress = engine::AssetDatabase::Create<zk::PlayerData>("PlayerData");
  zk::DataManager* dm = Start();
  dm->ClearData();
  EXPECT_TRUE(dm->LastSaveSucceeded());
  EXPECT_EQ(FileVersion(), 4);
}

TEST_F(DataManagerTest, ARecordMissingMembersIsRepairedAndKeepsWhatCouldBeRead) {
  WriteBytes(SaveFile(), R"({"saveVersion": 4, "coinCount": 321, "selectedLanguage": "de"})");
  zk::DataManager* dm = Start();

  EXPECT_EQ(dm->LastLoadReport().outcome, zk::SaveOutcome::Repaired);
  EXPECT_TRUE(dm->LastLoadReport().keptCopy);
  EXPECT_EQ(progress->Record().coinCount, 321);
  EXPECT_EQ(progress->Record().selectedLanguage, "de");
  // The members absent from the file have been filled in, while the two checked above kept the
  // values they had.
  EXPECT_TRUE(progress->Record().IsComplete());
}

TEST_F(DataManagerTest, AFailedWriteIsSwallowedAndLeavesThePreviousFile) {
  PutSave("golden_v4.json");
  zk::DataManager* dm = Start();
  // Placed after Start(), so only the write is disturbed and not the load.
  std::filesystem::create_directories(zk::FileIO::TempPathFor(SaveFile()) / "blocker");

  dm->Save();
  EXPECT_FALSE(dm->LastSaveSucceeded());
  EXPECT_EQ(ReadBytes(SaveFile()), ReadBytes(SavesDataDir() / "golden_v4.json"));
}

TEST_F(DataManagerTest, ClearDataLeavesAFreshVersion4FileWithTheResetProgress) {
  PutSave("golden_v4.json");
  zk::DataManager* dm = Start();
  // A copy, not a reference, because ClearData resets the progress in place and the old values are
  // compared below.
  const zk::GameSave4 loaded = progress->Record();
  // Makes sure there was something to clear; otherwise the checks for empty lists would prove
  // nothing.
  ASSERT_FALSE(loaded.vehicles->empty());

  dm->ClearData();

  EXPECT_EQ(FileVersion(), 4);
  const auto after = zk::SaveStore().LoadSave(dir.path());
  ASSERT_TRUE(after.record);
  EXPECT_EQ(after.report.outcome, zk::SaveOutcome::Loaded);
  const zk::GameSave4& r = *after.record;
  // A reset player begins with 50 coins, not with 0.
  EXPECT_EQ(r.coinCount, 50);
  EXPECT_TRUE(r.vehicles->empty());
  EXPECT_TRUE(r.unlocks->unlockedSingleRaceLevels->empty());
  EXPECT_TRUE(r.unlocks->unlockedCups->empty());
  EXPECT_TRUE(r.inventory->ownedBodies->empty());
  EXPECT_EQ(r.inventory->ownedSlots, 0);
  EXPECT_TRUE(r.stats->levelStats.empty());
  EXPECT_TRUE(r.stats->vehicleStats.empty());
  // What the reset keeps.
  EXPECT_EQ(r.stats->cupStats, loaded.stats->cupStats);
  EXPECT_EQ(r.selectedLanguage, loaded.selectedLanguage);
  EXPECT_EQ(r.hasAgreedToTerms, loaded.hasAgreedToTerms);
  EXPECT_EQ(r.seasonalEvents, loaded.seasonalEvents);
}

// The selected slot is the hand-off record's vehicle, found among the slots by identity.
TEST_F(DataManagerTest, SavesTheHandOffRecordsVehicleAsTheSelectedSlot) {
  // Created before Start() so that the bare service can find it, just as it finds the progress
  // asset.
  auto* handOff = engine::AssetDatabase::Create<zk::TransitoryLevelData>("TransitoryLevelData");
  std::vector<zk::VehicleData*> slots;
  for (int i = 0; i < 4; ++i)
    slots.push_back(engine::AssetDatabase::Create<zk::VehicleData>("Slot" + std::to_string(i)));
  progress->vehicleData = slots;
  PutSave("golden_v4.json");  // selects the vehicle of slot 2
  zk::DataManager* dm = Start();
  ASSERT_EQ(dm->transitoryData, handOff);
  EXPECT_EQ(handOff->SelectedVehicle(), slots[2]);

  // Goes through the file each time, so it tests what was written and not what is in memory. An
  // unreadable file gives -1, which matches none of the expected positions.
  auto savedPosition = [&] {
    dm->Save();
    const auto r = zk::SaveStore().LoadSave(dir.path());
    return r.record ? r.record->selectedVehiclePosition : -1;
  };
  EXPECT_EQ(savedPosition(), 2);
  handOff->SetSelectedVehicle(slots[3]);
  EXPECT_EQ(savedPosition(), 3);
  // No vehicle, or one that is not among the slots, is saved as position 0, so the file never
  // holds an index outside the list.
  handOff->SetSelectedVehicle(nullptr);
  EXPECT_EQ(savedPosition(), 0);
  handOff->SetSelectedVehicle(engine::AssetDatabase::Create<zk::VehicleData>("NotASlot"));
  EXPECT_EQ(savedPosition(), 0);
}

TEST_F(DataManagerTest, LoadRunsOnceEvenWhenCalledAgain) {
  PutSave("golden_v4.json");
  zk::DataManager* dm = Start();
  const zk::GameSave4 first = progress->Record();
  // Swaps the file under the running service. If the second Load() read it, the nearly empty
  // record would differ from the copy taken above.
  WriteBytes(SaveFile(), R"({"saveVersion": 4})");

  dm->Load();
  EXPECT_EQ(progress->Record(), first);
}

TEST_F(DataManagerTest, WithoutAPrivateFolderNothingIsReadOrWritten) {
  engine::ApplicationOptions options = engine::Application::options();
  options.dataDir.clear();
  engine::Application::Init(options);
  progress = engine::AssetDatabase::Create<zk::PlayerData>("PlayerData");
  zk::DataManager* dm = Start();

  EXPECT_TRUE(progress->IsInitialised());
  // With no folder there is no file to ask, and -1 stands for no version.
  EXPECT_EQ(dm->GetSaveVersion(), -1);
  dm->Save();
  dm->ClearData();
  EXPECT_FALSE(dm->LastSaveSucceeded());
  // An empty folder joined with the file name would give a relative path, so this looks in the
  // working directory for a stray save.
  EXPECT_FALSE(std::filesystem::exists("gameSave.json"));
}

}  // namespace
