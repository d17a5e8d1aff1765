/*
 * Runs SoundManager in a tiny game written to a temporary directory: empty scenes, sine tones for
 * clips, three banks and the table that groups scenes. The constructor writes those files, SetUp
 * starts the engine on them, and Boot creates the managers. Tests then change scenes through
 * SceneController and ask which music and sting are playing, counting frames of 0.02 s against the
 * known clip lengths. Restart shuts the engine down and starts it on the same directories, so what
 * was saved before can be read back.
 */
#include "game/audio/SoundManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/serial/AssetDatabase.h"
#include "game/audio/AudioData.h"
#include "game/core/DataManager.h"
#include "game/core/SettingsData.h"
#include "game/scenes/SceneController.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDir.h"

namespace {

using zk::SceneName;
using zk::SoundManager;

// A 16-bit mono sine tone of the given length.
std::string Wav(float seconds) {
  const int rate = 24000;
  const auto frames = static_cast<std::uint32_t>(seconds * rate);
  std::ostringstream f;
  // Integers are copied as they lie in memory, which gives the little-endian order WAV needs on a
  // little-endian host.
  auto u32 = [&](std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
  f.write("RIFF", 4);
  // The RIFF size counts what follows this field: 36 bytes of headers plus two per sample. For 0.5
  // s that is 12000 samples, 24000 data bytes and a size of 24036.
  u32(36 + frames * 2);
  f.write("WAVEfmt ", 8);
  // The format chunk: 16 bytes long, PCM, one channel, the sample rate, the bytes per second
  // (48000), the bytes per frame and the bits per sample.
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  f.write("data", 4);
  u32(frames * 2);
  for (std::uint32_t i = 0; i < frames; ++i) {
    // An amplitude of 6000 fits easily in 16 bits; 0.1 radians per sample at 24000 Hz is a tone of
    // about 382 Hz.
    const auto s = static_cast<std::int16_t>(6000 * std::sin(i * 0.1));
    f.write(reinterpret_cast<const char*>(&s), 2);
  }
  return f.str();
}

// Three groups as the game has them (menus, workshop, race), with tones for clips.
class SoundManagerTest : public testing_support::EngineTest {
 protected:
  SoundManagerTest() {
    // The scenes hold no objects, so nothing in them can start a sound of its own.
    for (const char* s : {"0_Loading", "2_GarageScene", "3_TeamSelectScene", "4_MakeScene",
                          "7_Race", "8_ModeSelect"})
      dir.Write(std::string("scenes/") + s + ".json", R"({"objects": []})");
    // The tests' frame counts rest on these lengths: a sting lasts 40 frames and a coin 15. Change
    // one and the waits below must change too.
    const std::vector<std::pair<const char*, float>> clips = {
        {"music_menus", 4.0f},  {"music_workshop", 4.0f}, {"music_race", 4.0f},
        {"sting_menus", 0.8f},  {"sting_workshop", 0.8f}, {"sting_race", 0.8f},
        {"coin", 0.3f},         {"trophy", 0.6f},         {"engine", 1.0f},
        {"metal crash_1", 0.5f}};
    for (const auto& [name, seconds] : clips) {
      dir.Write(std::string("audio/") + name + ".wav", Wav(seconds));
      dir.Write(std::string("data/AudioClip/") + name + ".json", "{}");
    }
    // "trophy" is in two banks and "coin" only in the race's, which the lookup by id relies on.
    // The stings are in no bank; the group table names them.
    dir.Write("data/AudioData/menus.json", R"({"audioClips": ["music_menus", "trophy"]})");
    dir.Write("data/AudioData/make.json", R"({"audioClips": ["music_workshop"]})");
    dir.Write("data/AudioData/race.json",
              R"({"audioClips": ["music_race", "coin", "trophy", "engine", "metal crash_1"]})");
    dir.Write("data/GameAudioData/GameAudioData.json", R"({"sceneAudioData": [
      {"sceneNames": ["Garage", "ModeSelect"], "sceneAudio": "menus", "sting": "sting_menus"},
      {"sceneNames": ["TeamSelect", "Make"], "sceneAudio": "make", "sting": "sting_workshop"},
      {"sceneNames": ["Race"], "sceneAudio": "race", "sting": "sting_race"}]})");
    dir.Write("data/SettingsData/SettingsData.json", "{}");
    dir.Write("data/TransitoryLevelData/TransitoryLevelData.json", "{}");
    dir.Write("data/PlayerData/PlayerData.json", "{}");
    assetsDir = dir.path();
    // Saves land inside the temporary directory, apart from any real ones, and stay there across a
    // Restart.
    dataDir = (std::filesystem::path(dir.path()) / "private").string();
  }
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_TRUE(initialised);
    Boot();
  }
  void Boot() {
    zk::DataManager::Ensure();
    SoundManager::Ensure();
    // Fetched again at each start, so no pointer from before a shutdown is kept.
    sc = zk::SceneController::Instance();
    ASSERT_NE(sc, nullptr);
  }
  void Restart() {
    Quit();
    Start();
  }
  // The game saves as it quits; a file edited in between is what the next run reads.
  void Quit() { engine::Application::Shutdown(); }
  void Start() {
    // Installed before SetUp so that errors logged during the start itself are collected too.
    engine::Log::SetSink([this](engine::Log::Level level, const std::string& m) {
      if (level == engine::Log::Level::Error) errors.push_back(m);
    });
    // The base SetUp is called directly and the constructor does not run again, so the files on
    // disk are as the last run left them.
    EngineTest::SetUp();
    Boot();
  }
  void Go(SceneName scene) {
    ASSERT_TRUE(sc->LoadScene(scene, false));
    // Gives a load at most 100 frames (2 s), so one that never finishes fails the test instead of
    // hanging it. Sounds move on during these frames as well.
    for (int n = 0; sc->IsLoading() && n < 100; ++n) Frames(1);
    ASSERT_FALSE(sc->IsLoading());
  }
  // Gives no name if there is no source, if it has stopped or if it has no clip.
  static std::string MusicName() {
    engine::AudioSource* m = SoundManager::CurrentMusic();
    return m && m->isPlaying() && m->clip ? m->clip->name() : "";
  }
  static std::string StingName() {
    engine::AudioSource* s = SoundManager::CurrentSting();
    return s && s->isPlaying() && s->clip ? s->clip->name() : "";
  }

  testing_support::TempDir dir;
  zk::SceneController* sc = nullptr;
};

TEST_F(SoundManagerTest, MusicCarriesOnWithinAGroupAndChangesAfterTheStingBetweenGroups) {
  Go(SceneName::Garage);
  EXPECT_EQ(MusicName(), "music_menus");
  EXPECT_EQ(StingName(), "");
  // A Ref reads as null once its source is destroyed, so it can still be compared after the music
  // is gone; a raw pointer would dangle.
  engine::Ref<engine::AudioSource> menus(SoundManager::CurrentMusic());
  Frames(10);
  const float before = menus->time();

  // Same group: the very same source plays on, no sting.
  Go(SceneName::ModeSelect);
  EXPECT_EQ(SoundManager::CurrentMusic(), menus.get());
  EXPECT_GT(menus->time(), before);
  EXPECT_EQ(StingName(), "");

  // To the workshop: the menus' sting, the menus' music gone 0.25 s later, the workshop's
  // music 0.5 s after the sting ends (0.8 s), all in real time.
  engine::Time::SetTimeScale(0);
  // LoadScene is called directly because Go would run a varying number of frames, and the times
  // below count from this call.
  ASSERT_TRUE(sc->LoadScene(SceneName::Make, false));
  EXPECT_EQ(StingName(), "sting_menus");
  Frames(11);  // 0.22 s
  EXPECT_NE(menus, nullptr);
  Frames(3);  // 0.28 s
  EXPECT_EQ(menus, nullptr);
  EXPECT_EQ(MusicName(), "");
  // 62 frames since the load. The sting ended at 0.8 s and the music is due at 1.3 s, so this
  // falls inside the wait and the next check, at 67 frames, just after it.
  Frames(48);  // 1.24 s: the sting has ended, the wait is not over
  EXPECT_EQ(StingName(), "");
  EXPECT_EQ(MusicName(), "");
  Frames(5);  // 1.34 s
  EXPECT_EQ(MusicName(), "music_workshop");
  engine::AudioSource* workshop = SoundManager::CurrentMusic();
  EXPECT_TRUE(workshop->loop);
  EXPECT_TRUE(workshop->duckable);

  // The menus' tune, no longer playing, is freed (it is read again on return); the playing one
  // stays.
  auto* menusClip = engine::AssetDatabase::Get<engine::AudioClip>("music_menus");
  // Another 1.02 s. Only the clip's samples are dropped; the clip object stays, so it can still be
  // asked.
  Frames(51);
  EXPECT_FALSE(menusClip->loaded());
  EXPECT_TRUE(workshop->clip->loaded());
  EXPECT_TRUE(workshop->isPlaying());

  // Asking for the music that plays does not restart it.
  Frames(5);
  const float t = workshop->time();
  // Null here means that nothing new was started; the current source and its position are
  // untouched.
  EXPECT_EQ(SoundManager::PlaySound(workshop->clip, true, 1.0f, true), nullptr);
  EXPECT_EQ(SoundManager::CurrentMusic(), workshop);
  EXPECT_FLOAT_EQ(workshop->time(), t);
}

TEST_F(SoundManagerTest, TheRaceStartsItsOwnMusicAndARestartStingsWithinTheGroup) {
  Go(SceneName::Garage);
  Go(SceneName::Race);
  EXPECT_EQ(StingName(), "sting_menus");
  // 2 s, well past the 1.3 s after which another group's music would have begun.
  Frames(100);
  EXPECT_EQ(MusicName(), "");  // not before the race starts
  SoundManager::Instance()->Play();
  EXPECT_EQ(MusicName(), "music_race");

  // Unlike a move between two scenes of one group, loading the race from the race does play the
  // group's sting.
  Go(SceneName::Race);  // restart
  EXPECT_EQ(StingName(), "sting_race");
  // Music ducks under the sting, then stops.
  EXPECT_TRUE(SoundManager::CurrentSting()->ducksOthers);
  // 0.3 s, just past the 0.25 s the old music is given.
  Frames(15);
  EXPECT_EQ(MusicName(), "");
}

TEST_F(SoundManagerTest, StingsFollowTheGroupsNotTheScenes) {
  struct Case {
    std::optional<SceneName> from;
    SceneName to;
    const char* sting;
  };
  const std::vector<Case> cases = {
      {SceneName::Garage, SceneName::ModeSelect, ""},
      {SceneName::TeamSelect, SceneName::Make, ""},
      {SceneName::Garage, SceneName::Make, "sting_menus"},
      {SceneName::Make, SceneName::Garage, "sting_workshop"},
      {SceneName::ModeSelect, SceneName::Race, "sting_menus"},
      {SceneName::Race, SceneName::Race, "sting_race"},
      {SceneName::Race, SceneName::Garage, "sting_race"},
      {SceneName::Loading, SceneName::Garage, ""},  // in no group
      {std::nullopt, SceneName::Garage, ""},        // outside the scene table
      {SceneName::Garage, SceneName::Splash, ""},   // to a scene in no group
  };
  for (const Case& c : cases) {
    // Asks for the sting directly, without loading scenes, so only the choice by group is tested.
    SoundManager::NewSceneSting(c.from, c.to);
    EXPECT_EQ(StingName(), c.sting)
        << static_cast<int>(c.from.value_or(SceneName::Lume)) << " -> " << static_cast<int>(c.to);
    // Clears the sting before the next case; otherwise a case that expects silence would find the
    // previous one still playing.
    if (engine::AudioSource* s = SoundManager::CurrentSting()) SoundManager::Stop(s);
    Frames(1);
  }
}

TEST_F(SoundManagerTest, EffectsByIdComeFromTheCurrentGroupsBank) {
  Go(SceneName::Garage);
  EXPECT_NE(SoundManager::PlaySound("trophy"), nullptr);
  // A missing id gives null, even though another group's bank has the clip.
  EXPECT_EQ(SoundManager::PlaySound("coin"), nullptr);  // a race sound, not in the menus' bank
  EXPECT_EQ(SoundManager::PlaySound("no such sound"), nullptr);
  Go(SceneName::Race);
  engine::AudioSource* coin = SoundManager::PlaySound("coin");
  ASSERT_NE(coin, nullptr);
  EXPECT_EQ(coin->gameObject()->name(), "snd-coin");
  EXPECT_EQ(SoundManager::GetSoundFromID("coin"),
            engine::AssetDatabase::Get<engine::AudioClip>("coin"));

  // A short effect's object goes when its clip ends, in real time even while paused.
  engine::Ref<engine::GameObject> owner(coin->gameObject());
  engine::Time::SetTimeScale(0);
  // 0.32 s against the coin's 0.3 s. The time scale is zero, so only real time can have ended it.
  Frames(16);
  EXPECT_EQ(owner, nullptr);
  // A looping one plays until stopped.
  engine::AudioSource* engineSound = SoundManager::PlaySound("engine", true, 0.5f);
  // 2 s is twice the clip's length, so a sound that did not loop would have ended.
  Frames(100);
  ASSERT_TRUE(engineSound->isPlaying());
  SoundManager::Stop(engineSound->clip);
  Frames(1);
  EXPECT_EQ(SoundManager::PlayingSFXCount(), 0);
}

TEST_F(SoundManagerTest, ABurstOfOneSoundKeepsTwoVoicesAndTheTotalIsCapped) {
  Go(SceneName::Race);
  std::vector<engine::Ref<engine::AudioSource>> coins;
  // All six start with no frame between them, so the limit has to hold within a frame too. The
  // older voices give way and their Refs turn null.
  for (int i = 0; i < 6; ++i) coins.emplace_back(SoundManager::PlaySound("coin"));
  Frames(1);
  int alive = 0;
  for (auto& c : coins) alive += c != nullptr ? 1 : 0;
  EXPECT_EQ(alive, 2);
  EXPECT_NE(coins.back(), nullptr);  // the newest always sounds

  SoundManager::Instance()->maxEffects = 12;
  for (int i = 0; i < 30; ++i) {
    SoundManager::PlaySound(i % 2 ? "trophy" : "metal crash_1");
    SoundManager::PlaySound("coin");
  }
  Frames(1);
  EXPECT_LE(SoundManager::PlayingSFXCount(), 12);
}

TEST_F(SoundManagerTest, MuteSwitchesSilenceWhatPlaysAndRestoreEachRequestedVolume) {
  Go(SceneName::Race);
  SoundManager::Instance()->Play();
  engine::AudioSource* music = SoundManager::CurrentMusic();
  // Both effects loop, so neither ends during the test, and their volumes differ, so restoring one
  // common value would be noticed. Muting sets volume() to 0, so the requested volume has to be
  // remembered separately.
  engine::AudioSource* quiet = SoundManager::PlaySound("engine", true, 0.4f);
  engine::AudioSource* loud = SoundManager::PlaySound("metal crash_1", true, 1.0f);
  ASSERT_TRUE(music && quiet && loud);

  SoundManager::SetSFXMute(true);
  EXPECT_FLOAT_EQ(quiet->volume(), 0.0f);
  EXPECT_FLOAT_EQ(loud->volume(), 0.0f);
  EXPECT_FLOAT_EQ(music->volume(), 1.0f);
  // Sounds started while muted start silent.
  EXPECT_FLOAT_EQ(SoundManager::PlaySound("coin", false, 0.7f)->volume(), 0.0f);
  SoundManager::SetSFXMute(false);
  EXPECT_FLOAT_EQ(quiet->volume(), 0.4f);
  EXPECT_FLOAT_EQ(loud->volume(), 1.0f);

  SoundManager::SetMusicMute(true);
  EXPECT_FLOAT_EQ(music->volume(), 0.0f);
  EXPECT_FLOAT_EQ(quiet->volume(), 0.4f);
  SoundManager::SetMusicMute(false);
  EXPECT_FLOAT_EQ(music->volume(), 1.0f);

  // The settings asset is the other way in (a settings screen may write it).
  auto* settings = engine::AssetDatabase::Get<zk::SettingsData>("SettingsData");
  // No frame runs before the checks, so a change to the asset must reach the playing music at
  // once.
  settings->SetIsMusicMuted(true);
  EXPECT_TRUE(SoundManager::GetMusicMute());
  EXPECT_FLOAT_EQ(music->volume(), 0.0f);
}

TEST_F(SoundManagerTest, TheSwitchesAreKeptInTheSaveAcrossARestart) {
  Go(SceneName::Garage);
  SoundManager::SetMusicMute(true);
  SoundManager::SetSFXMute(true);
  const std::filesystem::path file = std::filesystem::path(dataDir) / "gameSave.json";
  // Checked before any shutdown: the save is written while the game runs, not only as it quits.
  ASSERT_TRUE(std::filesystem::exists(file));

  Restart();
  EXPECT_TRUE(SoundManager::GetMusicMute());
  EXPECT_TRUE(SoundManager::GetSFXMute());
  // A group's scene has to be entered before there is music to look at; muted music still plays,
  // at volume 0.
  Go(SceneName::Garage);
  ASSERT_NE(SoundManager::CurrentMusic(), nullptr);
  EXPECT_FLOAT_EQ(SoundManager::CurrentMusic()->volume(), 0.0f);

  // Only one switch is flipped, to show that the two are saved independently.
  SoundManager::SetSFXMute(false);
  Restart();
  EXPECT_TRUE(SoundManager::GetMusicMute());
  EXPECT_FALSE(SoundManager::GetSFXMute());
}

TEST_F(SoundManagerTest, AMistypedSwitchInTheSaveReadsAsOffAndKeepsTheProgress) {
  Go(SceneName::Garage);
  // Switched on first, so that reading "off" later comes from the mistyped value and not from a
  // switch that was never set.
  SoundManager::SetMusicMute(true);
  Quit();
  const std::filesystem::path file = std::filesystem::path(dataDir) / "gameSave.json";
  std::ifstream in(file);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  in.close();
  const std::string muted = "\"isMusicMuted\": true";
  const auto at = text.find(muted);
  // The edits match the save's exact spelling and spacing, so a change of its format stops the
  // test here instead of leaving the file unedited.
  ASSERT_NE(at, std::string::npos) << text;
  text.replace(at, muted.size(), "\"isMusicMuted\": \"yes\"");
  const std::string noCoins = "\"coinCount\": 0";
  const auto coins = text.find(noCoins);
  ASSERT_NE(coins, std::string::npos);
  // 37 differs from the value just saved, so reading it back shows that one bad field does not
  // discard the rest.
  text.replace(coins, noCoins.size(), "\"coinCount\": 37");
  // The temporary stream is flushed and closed at the end of this statement, before Start reads
  // the file.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;

  Start();
  EXPECT_FALSE(SoundManager::GetMusicMute());
  auto* data = zk::DataManager::Instance();
  ASSERT_TRUE(data->LoadSave());
  EXPECT_EQ(data->LoadSave()->coinCount, 37);
}

}  // namespace
