// The shipped sound banks: every sound the game plays by name is in the bank of the scene group
// where it plays, every group has music and a sting, and every clip has a sound behind it.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/serial/AssetDatabase.h"
#include "game/audio/AudioData.h"
#include "game/audio/GameAudioData.h"
#include "game/audio/SceneAudioData.h"
#include "game/scenes/SceneName.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDir.h"

namespace {

using engine::AssetDatabase;
using engine::AudioClip;
using zk::SceneName;

constexpr float kShortestMusic = 2.0f;  // seconds: loops, not effects
constexpr float kLongestEffect = 3.0f;

class SoundBanksTest : public testing_support::EngineTest {
 protected:
  SoundBanksTest() {
    assetsDir = ZK_ASSETS_DIR;
    generatedDir = ZK_GENERATED_DIR;
  }
  void SetUp() override {
    EngineTest::SetUp();
    const auto all = AssetDatabase::GetAll<zk::GameAudioData>();
    ASSERT_EQ(all.size(), 1u);
    audio = all.front();
  }
  zk::GameAudioData* audio = nullptr;
};

// Which sounds each scene plays by name (music the race asks for by name included).
const std::map<SceneName, std::vector<const char*>>& PlayedByName() {
  static const std::map<SceneName, std::vector<const char*>> table = {
      // every menu's buttons, carousels, panels and switches (docs/sound.md)
      {SceneName::Splash, {"button_tap", "panel_open", "panel_close", "toggle"}},
      {SceneName::Garage,
       {"button_tap", "carousel_move", "carousel_settle", "panel_open", "panel_close", "toggle",
        "purchase", "cant_buy"}},
      {SceneName::ModeSelect, {"button_tap", "carousel_move", "carousel_settle"}},
      {SceneName::TeamSelect, {"button_tap", "carousel_move", "carousel_settle", "purchase"}},
      // the unlock animation of the selection screens
      {SceneName::WorldSelect,
       {"unlock", "trophy", "button_tap", "carousel_move", "carousel_settle"}},
      {SceneName::LevelSelect,
       {"unlock", "trophy", "button_tap", "carousel_move", "carousel_settle"}},
      {SceneName::CupSelect,
       {"unlock", "trophy", "button_tap", "carousel_move", "carousel_settle"}},
      // the workshop and its stations
      {SceneName::Make,
       {"drop_stickers",
        "arm_bodies",
        "arms_paint_cans",
        "arms_parts",
        "arms_stickers",
        "arms_wheels_1",
        "arms_wheels_2",
        "horn",
        "cant_buy",
        "drop_accessories_heavy",
        "drop_accessories_light",
        "drop_accessories_medium",
        "drop_body",
        "drop_wheels",
        "select_paint",
        "select_parts",
        "select_stickers",
        "select_wheels",
        "till",
        "button_tap",
        "carousel_move",
        "carousel_settle",
        "panel_open",
        "panel_close",
        "purchase"}},
      {SceneName::HelmetSelect,
       {"cant_buy", "select_parts", "drop_accessories_heavy", "drop_accessories_light",
        "drop_accessories_medium"}},
      // the race, its results and unlock screens, and the driving sounds
      {SceneName::Race,
       {"chequered_flag", "crowd_start",  "crowd_end",  "crate_collect", "banana",
        "metal crash_1",  "trophy",       "unlock",     "results",       "engine",
        "boost",          "coin",         "jump",       "land",          "log crash_1",
        "countdown",      "countdown_go", "button_tap", "panel_open",    "panel_close",
        "toggle"}},
  };
  return table;
}

TEST_F(SoundBanksTest, EverySoundPlayedByNameIsInItsScenesBank) {
  EXPECT_TRUE(initialised);
  for (const auto& [scene, ids] : PlayedByName()) {
    const char* sceneName = zk::SceneTable::Find(scene)->name;
    const zk::SceneAudioData* group = audio->FindGroup(scene);
    ASSERT_NE(group, nullptr) << sceneName << " is in no group";
    ASSERT_NE(group->sceneAudio, nullptr) << sceneName;
    for (const char* id : ids) {
      AudioClip* clip = group->sceneAudio->FindClip(id);
      ASSERT_NE(clip, nullptr) << id << " is not in " << group->sceneAudio->name() << " ("
                               << sceneName << ")";
      EXPECT_GT(clip->length(), 0.05f) << id;
    }
  }
}

TEST_F(SoundBanksTest, EveryGameSceneBelongsToOneGroupWithMusicAndASting) {
  std::map<SceneName, int> groupsOf;
  for (const zk::SceneAudioData& group : audio->SceneAudioData()) {
    ASSERT_NE(group.sceneAudio, nullptr);
    const zk::AudioData& bank = *group.sceneAudio;
    EXPECT_FALSE(group.sceneNames.empty()) << bank.name();
    for (SceneName s : group.sceneNames) ++groupsOf[s];
    ASSERT_FALSE(bank.audioClips.empty()) << bank.name() << " has no music";
    EXPECT_GE(bank.audioClips.front()->length(), kShortestMusic)
        << bank.name() << ": clip 0 is the group's music";
    ASSERT_NE(group.sting, nullptr) << bank.name();
    EXPECT_GT(group.sting->length(), 0.05f) << group.sting->name();
    EXPECT_LT(group.sting->length(), kLongestEffect) << group.sting->name();
    // Effects end on their own; only the music loops (and the results tune, asked for as music).
    for (std::size_t i = 1; i < bank.audioClips.size(); ++i) {
      AudioClip* clip = bank.audioClips[i];
      if (clip->name() != "results") {
        EXPECT_LT(clip->length(), kLongestEffect) << bank.name() << "/" << clip->name();
      }
    }
  }
  // The loading scenes keep the group of the scene before them; every other scene has music.
  for (const zk::SceneTableEntry& e : zk::SceneTable()) {
    const bool loading = e.scene == SceneName::Loading || e.scene == SceneName::LoadingCup;
    EXPECT_EQ(groupsOf[e.scene], loading ? 0 : 1) << e.name;
  }
  // A race restarted from the race plays its sting because the race bank goes by this name.
  const zk::SceneAudioData* race = audio->FindGroup(SceneName::Race);
  ASSERT_NE(race, nullptr);
  EXPECT_EQ(race->sceneAudio->name(), "race");
  std::set<std::string> banks;
  for (const auto& group : audio->SceneAudioData()) banks.insert(group.sceneAudio->name());
  EXPECT_EQ(banks.size(), audio->SceneAudioData().size()) << "groups sharing a bank never sting";
}

TEST_F(SoundBanksTest, EveryBankedClipHasItsSound) {
  for (const zk::AudioData* bank : AssetDatabase::GetAll<zk::AudioData>()) {
    EXPECT_FALSE(bank->audioClips.empty()) << bank->name();
    std::set<std::string> ids;
    for (AudioClip* clip : bank->audioClips) {
      ASSERT_NE(clip, nullptr) << bank->name();
      EXPECT_TRUE(clip->Load()) << bank->name() << "/" << clip->name() << ": " << clip->path();
      EXPECT_GT(clip->length(), 0.0f) << bank->name() << "/" << clip->name();
      EXPECT_TRUE(ids.insert(clip->name()).second)
          << bank->name() << " lists " << clip->name() << " twice";
    }
  }
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// A bank naming a clip that does not exist (or a group naming a missing bank or scene) is
// reported with its name and loads without it; lookups then simply find nothing.
class SoundBanksDamagedTest : public testing_support::EngineTest {};

TEST_F(SoundBanksDamagedTest, AnUnknownClipOrBankIsReportedAndLeftOut) {
  testing_support::TempDir dir;
  dir.Write("AudioClip/beep.json", "{}");
  dir.Write("AudioData/bank.json", R"({"audioClips": ["beep", "no_such_clip", 7]})");
  dir.Write("GameAudioData/Audio.json", R"({"sceneAudioData": [
      {"sceneNames": ["Garage", "NotAScene"], "sceneAudio": "bank", "sting": "beep"},
      {"sceneNames": ["Race"], "sceneAudio": "missing_bank", "sting": "no_sting"}]})");
  const engine::LoadErrors problems = AssetDatabase::LoadAll(dir.path());
  auto reported = [&](const std::string& what) {
    return std::any_of(problems.begin(), problems.end(), [&](const engine::LoadError& e) {
      return e.reason.find(what) != e.reason.npos;
    });
  };
  EXPECT_TRUE(reported("no_such_clip"));
  EXPECT_TRUE(reported("missing_bank"));
  EXPECT_TRUE(reported("NotAScene"));
  EXPECT_TRUE(reported("no_sting"));

  auto* bank = AssetDatabase::Get<zk::AudioData>("bank");
  ASSERT_NE(bank, nullptr);
  ASSERT_EQ(bank->audioClips.size(), 1u);
  EXPECT_EQ(bank->audioClips.front()->name(), "beep");
  EXPECT_EQ(bank->FindClip("beep"), bank->audioClips.front());
  EXPECT_EQ(bank->FindClip("no_such_clip"), nullptr);

  auto* audio = AssetDatabase::Get<zk::GameAudioData>("Audio");
  ASSERT_NE(audio, nullptr);
  ASSERT_EQ(audio->SceneAudioData().size(), 2u);
  const zk::SceneAudioData* garage = audio->FindGroup(SceneName::Garage);
  ASSERT_NE(garage, nullptr);
  EXPECT_EQ(garage->sceneAudio, bank);
  const zk::SceneAudioData* race = audio->FindGroup(SceneName::Race);
  ASSERT_NE(race, nullptr);
  EXPECT_EQ(race->sceneAudio, nullptr);
  EXPECT_EQ(race->sting, nullptr);
  EXPECT_EQ(audio->FindGroup(SceneName::Make), nullptr);
}

}  // namespace
