/*
 * Checks the table that links each scene to its file and its analytics names, in both directions,
 * and that the files it names exist among the shipped assets. Unknown scenes, files and names must
 * give null or an empty result.
 */
#include "game/scenes/SceneName.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace {

using zk::SceneName;
using zk::SceneTable;

TEST(SceneTable, FilesAndAnalyticsNames) {
  struct Row {
    SceneName scene;
    const char* file;
    const char* section;
    const char* page;
  };
  const Row rows[] = {
      {SceneName::Lume, "0_Lume", "lume logo", "lume logo"},
      {SceneName::HelmetSelect, "4.5_HelmetScene", "make", "make:helmet"},
      {SceneName::CupSelect, "9_CupSelect", "cups", "cup select"},
      {SceneName::ModeSelect, "8_ModeSelect", "mode select", "mode select"},
      {SceneName::Race, "7_Race", "race", "race"},
  };
  for (const Row& r : rows) {
    const auto* e = SceneTable::Find(r.scene);
    ASSERT_NE(e, nullptr);
    EXPECT_STREQ(e->file, r.file);
    EXPECT_STREQ(e->analyticsSection, r.section);
    EXPECT_STREQ(e->analyticsPage, r.page);
    // Looking up by file must give the very same entry, not just an equal one.
    EXPECT_EQ(SceneTable::FindByFile(r.file), e);
  }
  EXPECT_EQ(SceneTable::FindByFile("0_AppPreloader"), nullptr);
  EXPECT_EQ(SceneTable::Find(static_cast<SceneName>(13)), nullptr);
  EXPECT_EQ(SceneTable::Parse("LevelSelect"), SceneName::LevelSelect);
  EXPECT_FALSE(SceneTable::Parse("Nowhere").has_value());
}

TEST(SceneTable, EveryTableSceneAndThePreloaderHasAFile) {
  std::set<std::string> files{"0_AppPreloader"};
  for (const auto* e = SceneTable::begin(); e != SceneTable::end(); ++e) files.insert(e->file);
  // Thirteen table entries and the preloader. Two entries sharing a file would collapse in the set
  // and lower the count.
  EXPECT_EQ(files.size(), 14u);
  for (const auto& f : files) {
    std::filesystem::path file = std::filesystem::path(ZK_ASSETS_DIR) / "scenes" / f;
    // The ending is appended, not replaced: for "4.5_HelmetScene" a replacement would take
    // everything after the dot as the extension and yield "4.json".
    file += ".json";
    EXPECT_TRUE(std::filesystem::is_regular_file(file)) << f;
  }
}

}  // namespace
