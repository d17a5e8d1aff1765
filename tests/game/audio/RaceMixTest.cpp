// The shipped race sounds through the game's own path (SoundManager, sources, the device's
// mixer), mixed a block per frame instead of by the device's thread, so the output is the same
// in every run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Ref.h"
#include "game/audio/SoundManager.h"
#include "tests/support/EngineFixture.h"

namespace {

using zk::SoundManager;

class RaceMixTest : public testing_support::EngineTest {
 protected:
  RaceMixTest() {
    assetsDir = ZK_ASSETS_DIR;
    generatedDir = ZK_GENERATED_DIR;
  }
  void SetUp() override {
    EngineTest::SetUp();
    audio = engine::AudioSystem::Instance();
    ASSERT_NE(audio, nullptr);
    ASSERT_TRUE(audio->open());
    audio->SetDeviceFeed(false);
    SoundManager::Instance()->UpdateSceneAudioStatus(zk::SceneName::Race);
  }
  void TearDown() override {
    if (audio != nullptr) audio->SetDeviceFeed(true);
    EngineTest::TearDown();
  }
  // One frame of the game and the sound it makes.
  void Frame() {
    Frames(1);
    const int frames = audio->frequency() / 50;
    const std::size_t at = out.size();
    out.resize(at + static_cast<std::size_t>(frames * audio->deviceChannels()));
    audio->mixer()->Mix(out.data() + at, frames);
  }
  // What the playing sounds would reach if simply added up.
  static float SummedPeaks(const std::vector<engine::Ref<engine::AudioSource>>& sources) {
    float sum = 0;
    for (const auto& s : sources)
      if (s != nullptr && s->isPlaying() && s->clip) sum += s->clip->peak() * s->volume();
    return sum;
  }

  engine::AudioSystem* audio = nullptr;
  std::vector<std::int16_t> out;
};

TEST_F(RaceMixTest, ABusyRaceSecondNeverClipsAndStaysLoud) {
  const std::uint64_t clippedBefore = audio->mixer()->clippedSamples();
  SoundManager::Instance()->Play();  // the race's music, as the race start plays it
  ASSERT_NE(SoundManager::CurrentMusic(), nullptr);
  engine::AudioSource* engineSound = SoundManager::PlaySound("engine", true, 2.0f);
  ASSERT_NE(engineSound, nullptr);

  // The start, a shower of coins, a crate, a banana thrown and landing, flips and crashes, and
  // the finish with its crowd, all inside one second.
  const std::map<int, std::vector<std::string>> at = {
      {0, {"countdown_go", "boost"}},
      {5, {"jump"}},
      {12, {"crate_collect"}},
      {15, {"banana"}},
      {20, {"metal crash_1", "boost"}},
      {25, {"land", "log crash_1"}},
      {30, {"chequered_flag", "crowd_start", "crowd_end"}},
      {34, {"trophy", "unlock", "metal crash_1"}},
      {40, {"boost", "jump", "land"}},
  };
  std::vector<engine::Ref<engine::AudioSource>> sources = {
      engine::Ref<engine::AudioSource>(SoundManager::CurrentMusic()),
      engine::Ref<engine::AudioSource>(engineSound)};
  float busiest = 0;
  for (int frame = 0; frame < 50; ++frame) {
    if (auto it = at.find(frame); it != at.end())
      for (const std::string& id : it->second) {
        engine::AudioSource* s = SoundManager::PlaySound(id);
        ASSERT_NE(s, nullptr) << id;
        sources.emplace_back(s);
      }
    if (frame % 2 == 0) sources.emplace_back(SoundManager::PlaySound("coin"));
    busiest = std::max(busiest, SummedPeaks(sources));
    Frame();
  }

  // The second is busy enough to clip when simply added up ...
  EXPECT_GT(busiest, 1.0f);
  // ... and the mixer keeps it under full scale, without squashing it to a whisper.
  EXPECT_EQ(audio->mixer()->clippedSamples(), clippedBefore);
  int peak = 0;
  double sum = 0;
  for (std::int16_t x : out) {
    peak = std::max(peak, std::abs(static_cast<int>(x)));
    sum += static_cast<double>(x) * x;
  }
  EXPECT_LE(peak, static_cast<int>(32768 * engine::Mixer::kCeiling));
  const double rmsDb = 10 * std::log10(sum / static_cast<double>(out.size()) / (32768.0 * 32768.0));
  EXPECT_GT(rmsDb, -24.0);
  // Bursts of one sound keep to their voices.
  EXPECT_LE(SoundManager::PlayingSFXCount(), SoundManager::Instance()->maxEffects + 1);
}

TEST_F(RaceMixTest, TheEngineAndTheMusicLoopWithoutAClickAndGoQuietOnMute) {
  SoundManager::Instance()->Play();
  engine::AudioSource* engineSound = SoundManager::PlaySound("engine", true, 1.0f);
  ASSERT_NE(engineSound, nullptr);
  // Past the engine's loop point (1 s) twice.
  for (int i = 0; i < 120; ++i) Frame();
  int largestStep = 0;
  const int ch = audio->deviceChannels();
  for (std::size_t i = static_cast<std::size_t>(ch); i < out.size(); ++i)
    largestStep = std::max(largestStep, std::abs(out[i] - out[i - static_cast<std::size_t>(ch)]));
  // Music and a low engine move smoothly; a click is a jump of a good part of full scale.
  EXPECT_LT(largestStep, 6000);

  SoundManager::SetSFXMute(true);
  SoundManager::SetMusicMute(true);
  out.clear();
  for (int i = 0; i < 5; ++i) Frame();
  // After the fade the output is silent; the fade itself moves by small steps.
  EXPECT_EQ(*std::max_element(out.end() - 200, out.end()), 0);
  largestStep = 0;
  for (std::size_t i = static_cast<std::size_t>(ch); i < out.size(); ++i)
    largestStep = std::max(largestStep, std::abs(out[i] - out[i - static_cast<std::size_t>(ch)]));
  EXPECT_LT(largestStep, 6000);
}

}  // namespace
