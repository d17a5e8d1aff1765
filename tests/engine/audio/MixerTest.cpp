/*
 * Tests the mixer alone, without an audio device or engine, by feeding it generated stereo samples
 * and reading the numbers it puts out. The helpers build tones and constant levels, wrap them as
 * sounds, and mix a stretch in blocks. Constant signals are used where gain matters, since the
 * output then shows the gain directly; rising ramps are used where position matters, since the
 * value then tells which frame was read. A voice changes gradually, so several tests first mix
 * past the start ramp.
 */
#include "engine/audio/Mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

using engine::Mixer;

// Stereo frames of a sine at `level` of full scale.
std::vector<std::int16_t> Tone(int frames, float level, float step = 0.05f) {
  // Left and right carry the same value, so a test can look at one channel.
  std::vector<std::int16_t> s(static_cast<std::size_t>(frames) * 2);
  for (int i = 0; i < frames; ++i)
    s[static_cast<std::size_t>(i) * 2] = s[static_cast<std::size_t>(i) * 2 + 1] =
        static_cast<std::int16_t>(std::lround(32767 * level * std::sin(i * step)));
  return s;
}

std::vector<std::int16_t> Constant(int frames, std::int16_t value) {
  return std::vector<std::int16_t>(static_cast<std::size_t>(frames) * 2, value);
}

// The length is in frames, half the number of samples. The sound points into the vector without
// copying it, so the vector has to live as long as the voice plays.
Mixer::Sound SoundOf(const std::vector<std::int16_t>& s) {
  return {s.data(), s.size() / 2};
}

// Mixes in blocks of up to 1024 frames, the last one shorter if needed; 4096 frames take four
// calls. State such as ramps and limiter gain therefore has to carry over between calls.
std::vector<std::int16_t> MixFor(Mixer& m, int frames) {
  std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * 2);
  for (int done = 0; done < frames; done += 1024)
    m.Mix(out.data() + done * 2, std::min(1024, frames - done));
  return out;
}

// Compares neighbouring frames of the left channel, which is why the index moves by two.
int LargestStep(const std::vector<std::int16_t>& out) {
  int largest = 0;
  for (std::size_t i = 2; i < out.size(); i += 2)
    largest = std::max(largest, std::abs(out[i] - out[i - 2]));
  return largest;
}

// The range is given in samples, not frames, and ends at the buffer's size if that comes first.
int Peak(const std::vector<std::int16_t>& out, std::size_t from = 0, std::size_t to = SIZE_MAX) {
  int p = 0;
  for (std::size_t i = from; i < std::min(to, out.size()); ++i) p = std::max(p, std::abs(out[i]));
  return p;
}

TEST(MixerTest, ManyLoudSoundsAtOnceNeverClip) {
  Mixer m(2);
  const auto loud = Tone(48000, 0.9f);
  const auto other = Tone(48000, 0.9f, 0.031f);
  // Forty voices at 0.9 could add up to 36 times full scale. Two different pitches keep the sum
  // from being a plain copy of one tone.
  for (int i = 0; i < 40; ++i) m.Play(SoundOf(i % 2 ? loud : other), true, 1.0f);
  const auto out = MixFor(m, 24000);
  EXPECT_EQ(m.clippedSamples(), 0u);
  EXPECT_LE(Peak(out), static_cast<int>(32768 * Mixer::kCeiling));
  EXPECT_GT(Peak(out), 30000);  // held at the ceiling, not squashed
}

TEST(MixerTest, TheLimiterLeavesAQuietMixAloneAndRecoversAfterABurst) {
  Mixer m(2);
  const auto music = Constant(96000, 8000);
  const auto burst = Constant(4800, 30000);
  m.Play(SoundOf(music), true, 1.0f);
  auto out = MixFor(m, 2048);
  EXPECT_EQ(out.back(), 8000);  // untouched
  EXPECT_FLOAT_EQ(m.limiterGain(), 1.0f);
  // 8000 + 30000 = 38000 is beyond 16 bits, so the gain must fall to about 0.86 or less. The burst
  // is longer than the 4096 frames mixed next, so the gain is read while it still sounds.
  m.Play(SoundOf(burst), false, 1.0f);
  out = MixFor(m, 4096);
  EXPECT_EQ(m.clippedSamples(), 0u);
  EXPECT_LE(Peak(out), static_cast<int>(32768 * Mixer::kCeiling));
  EXPECT_LT(m.limiterGain(), 0.9f);
  // A second after the burst the music is back at its own level.
  out = MixFor(m, 48000);
  EXPECT_GT(m.limiterGain(), 0.99f);
  EXPECT_NEAR(out.back(), 8000, 80);
}

TEST(MixerTest, StartsStopsAndVolumeChangesRampInsteadOfClicking) {
  Mixer m(2);
  const auto dc = Constant(48000, 20000);
  const int v = m.Play(SoundOf(dc), true, 1.0f);
  auto out = MixFor(m, 2048);
  m.SetVolume(v, 0.2f);
  auto more = MixFor(m, 2048);
  // The stretches are joined so that the steps where the volume changes and where the sound stops
  // are measured too.
  out.insert(out.end(), more.begin(), more.end());
  m.Stop(v);
  more = MixFor(m, 2048);
  out.insert(out.end(), more.begin(), more.end());
  // A jump of 20000 in one sample is what a click is; a ramp moves ~80 per sample.
  EXPECT_LE(LargestStep(out), 20000 / Mixer::kRampFrames + 2);
  EXPECT_EQ(out.back(), 0);
  EXPECT_FALSE(m.IsActive(v));
}

TEST(MixerTest, LoopsWrapOnTheSampleAndShortSoundsEnd) {
  Mixer m(2);
  std::vector<std::int16_t> ramp;
  for (int i = 0; i < 100; ++i)
    ramp.insert(ramp.end(), {std::int16_t(i * 100), std::int16_t(i * 100)});
  const auto once = Tone(300, 0.5f);
  const int looped = m.Play(SoundOf(ramp), true, 1.0f);
  // Played at volume 0, this sound adds nothing to the values checked below, and its 300 frames
  // are over within the first block.
  const int shortOne = m.Play(SoundOf(once), false, 0.0f);
  MixFor(m, 1024);  // past the start ramp
  const auto out = MixFor(m, 1000);
  EXPECT_TRUE(m.IsActive(looped));
  EXPECT_FALSE(m.IsActive(shortOne));
  // Frame k of this block is sample (1024 + k) % 100 of the ramp.
  for (int k = 0; k < 1000; ++k)
    ASSERT_EQ(out[static_cast<std::size_t>(k) * 2], ((1024 + k) % 100) * 100) << k;
}

TEST(MixerTest, PitchReadsFasterBetweenFramesAndEndsSooner) {
  Mixer m(2);
  std::vector<std::int16_t> ramp;
  for (int i = 0; i < 4000; ++i)
    ramp.insert(ramp.end(), {std::int16_t(i * 4), std::int16_t(i * 4)});
  const int v = m.Play(SoundOf(ramp), false, 1.0f);
  // The rate is set before the first mix, so the whole sound is read at 1.5.
  m.SetRate(v, 1.5f);
  auto out = MixFor(m, 1024);
  // Past the start ramp, frame k reads 1.5 k of the sound: halfway between two of its frames.
  EXPECT_EQ(out[1001 * 2], static_cast<std::int16_t>(std::lround(1001 * 1.5 * 4)));
  out = MixFor(m, 2048);
  EXPECT_FALSE(m.IsActive(v));  // 4000 frames at 1.5 are over in under 2700
  m.SetRate(-1, 2.0f);          // unknown voices are ignored
}

TEST(MixerTest, MusicDipsUnderAJingleAndPausedSoundsHoldTheirPlace) {
  Mixer m(2);
  const auto music = Constant(48000, 10000);
  // The jingle is silent, so what comes out is the music alone and shows how far it was lowered.
  const auto jingle = Constant(4096, 0);
  const int mv = m.Play(SoundOf(music), true, 1.0f, Mixer::kDuckable);
  auto out = MixFor(m, 1024);
  EXPECT_EQ(out.back(), 10000);
  m.Play(SoundOf(jingle), false, 1.0f, Mixer::kDucksOthers);
  out = MixFor(m, 1024);
  EXPECT_EQ(out.back(), static_cast<int>(std::lround(10000 * Mixer::kDuckLevel)));
  // 3072 frames of the jingle are left, which leaves 1024 in this stretch for the music to rise
  // again.
  out = MixFor(m, 4096);  // the jingle ends, the music comes back
  EXPECT_EQ(out.back(), 10000);

  m.SetPaused(mv, true);
  out = MixFor(m, 1024);
  EXPECT_EQ(out.back(), 0);
  // A paused voice is silent but keeps its slot, so the same number can resume it.
  EXPECT_TRUE(m.IsActive(mv));
  m.SetPaused(mv, false);
  out = MixFor(m, 1024);
  EXPECT_EQ(out.back(), 10000);
}

TEST(MixerTest, EmptySoundsAndUnknownVoicesAreRefusedQuietly) {
  Mixer m(2);
  // A sound without frames gets no voice; -1 is also a number the other calls accept and ignore.
  EXPECT_EQ(m.Play({}, false, 1.0f), -1);
  m.Stop(7);
  m.SetVolume(-1, 1.0f);
  m.SetPaused(300, true);
  EXPECT_FALSE(m.IsActive(7));
  EXPECT_EQ(Peak(MixFor(m, 512)), 0);
}

}  // namespace
