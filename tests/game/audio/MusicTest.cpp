// The shipped music and effects as the build makes them: long seamless loops, one loudness.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/serial/AssetDatabase.h"
#include "game/audio/AudioData.h"
#include "game/audio/GameAudioData.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::AssetDatabase;
using engine::AudioClip;

// The device's samples of a clip (interleaved, the device's channels).
std::vector<std::int16_t> Samples(AudioClip* clip) {
  Mix_Chunk* chunk = clip->chunk();
  if (chunk == nullptr) return {};
  const auto* s = reinterpret_cast<const std::int16_t*>(chunk->abuf);
  return {s, s + chunk->alen / sizeof(std::int16_t)};
}

// The RMS over the 10 ms blocks within 20 dB of the loudest, in dB: what the build levels.
double Loudness(const std::vector<std::int16_t>& s, int rate, int channels) {
  const std::size_t block = static_cast<std::size_t>(rate / 100 * channels);
  std::vector<double> blocks;
  for (std::size_t b = 0; b < s.size(); b += block) {
    double sum = 0;
    const std::size_t end = std::min(s.size(), b + block);
    for (std::size_t i = b; i < end; ++i) sum += (s[i] / 32768.0) * (s[i] / 32768.0);
    blocks.push_back(sum / static_cast<double>(end - b));
  }
  const double loudest = *std::max_element(blocks.begin(), blocks.end());
  double gated = 0;
  int n = 0;
  for (double m : blocks)
    if (m >= loudest * 0.01) {
      gated += m;
      ++n;
    }
  return 10 * std::log10(gated / n);
}

class MusicTest : public testing_support::EngineTest {
 protected:
  MusicTest() {
    assetsDir = ZK_ASSETS_DIR;
    generatedDir = ZK_GENERATED_DIR;
  }
  void SetUp() override {
    EngineTest::SetUp();
    audio = engine::AudioSystem::Instance();
    ASSERT_TRUE(audio != nullptr && audio->open());
    const auto all = AssetDatabase::GetAll<zk::GameAudioData>();
    ASSERT_EQ(all.size(), 1u);
    for (const auto& group : all.front()->SceneAudioData()) {
      music.push_back(group.sceneAudio->audioClips.front());
      stings.push_back(group.sting);
    }
    music.push_back(AssetDatabase::Get<AudioClip>("results"));  // the results screen's tune
  }
  engine::AudioSystem* audio = nullptr;
  std::vector<AudioClip*> music;
  std::vector<AudioClip*> stings;
};

TEST_F(MusicTest, EachGroupsMusicRunsOverAMinuteAndMeetsItselfAtTheSeam) {
  ASSERT_EQ(music.size(), 4u);  // menus, workshop, race, results
  const int ch = audio->deviceChannels();
  for (AudioClip* clip : music) {
    ASSERT_NE(clip, nullptr);
    EXPECT_GE(clip->length(), 60.0f) << clip->name();
    const std::vector<std::int16_t> s = Samples(clip);
    ASSERT_GT(s.size(), 1000u) << clip->name();
    // The step from the last frame to the first is one the music makes anyway, not a click.
    std::vector<int> steps;
    for (std::size_t i = static_cast<std::size_t>(ch); i < s.size(); ++i)
      steps.push_back(std::abs(s[i] - s[i - static_cast<std::size_t>(ch)]));
    std::sort(steps.begin(), steps.end());
    const int usual = steps[steps.size() * 999 / 1000];
    for (int c = 0; c < ch; ++c) {
      const int seam = std::abs(s[static_cast<std::size_t>(c)] - s[s.size() - ch + c]);
      EXPECT_LE(seam, usual) << clip->name() << " channel " << c;
    }
  }
}

TEST_F(MusicTest, AllClipsShareOneLoudnessWithTheMusicUnderTheEffects) {
  const int rate = audio->frequency();
  const int ch = audio->deviceChannels();
  std::map<std::string, double> effects;
  for (const zk::AudioData* bank : AssetDatabase::GetAll<zk::AudioData>())
    for (AudioClip* clip : bank->audioClips)
      if (std::find(music.begin(), music.end(), clip) == music.end())
        effects[clip->name()] = Loudness(Samples(clip), rate, ch);
  ASSERT_GT(effects.size(), 30u);
  std::vector<double> levels;
  for (const auto& [name, db] : effects) {
    levels.push_back(db);
    // None stands out; a few very peaky ones (clicks) sit lower to keep their peaks.
    EXPECT_LE(db, -15.0) << name;
    EXPECT_GE(db, -26.0) << name;
  }
  std::sort(levels.begin(), levels.end());
  const double median = levels[levels.size() / 2];
  EXPECT_NEAR(median, -16.0, 1.0);

  std::vector<double> tunes;
  for (AudioClip* clip : music) tunes.push_back(Loudness(Samples(clip), rate, ch));
  const auto [quiet, loud] = std::minmax_element(tunes.begin(), tunes.end());
  EXPECT_LT(*loud - *quiet, 1.0);
  EXPECT_LT(*loud, median - 4.0);
  for (AudioClip* sting : stings) {
    const double db = Loudness(Samples(sting), rate, ch);
    EXPECT_GT(db, *loud) << sting->name() << " stands above the music it interrupts";
  }
}

}  // namespace
