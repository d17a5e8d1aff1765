/*
 * Tests clips, sources, the audio system and the sound recorder together on an opened audio
 * device. The fixture writes a half-second beep to a temporary folder, and most tests attach it to
 * a source, play it, and step 0.02 s frames until a known moment. Playback time is checked against
 * the engine's clock, so the tests need not wait for real sound. Where the mixer's own progress
 * matters, a test turns the device feed off and mixes by hand. Two small WAV writers supply the
 * files, including ones in other formats or cut short.
 */
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/SoundRecorder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/serial/AssetDatabase.h"
#include "engine/tween/Tweens.h"
#include "tests/support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;

// A mono 16-bit PCM WAV of a sine tone.
void WriteWav(const fs::path& path, float seconds, int rate = 22050) {
  // The fraction of a frame is dropped: 0.5 s at 22050 gives 11025 frames, hence 22050 bytes of
  // samples.
  const auto frames = static_cast<std::uint32_t>(seconds * static_cast<float>(rate));
  std::vector<std::int16_t> samples(frames);
  for (std::uint32_t i = 0; i < frames; ++i)
    samples[i] = static_cast<std::int16_t>(8000 * std::sin(i * 440.0 * 6.2831853 / rate));
  std::ofstream f(path, std::ios::binary);
  auto u32 = [&](std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
  const std::uint32_t bytes = frames * 2;
  f.write("RIFF", 4);
  // The RIFF size leaves out the first 8 bytes of the file: 36 for the rest of the header, then
  // the samples.
  u32(36 + bytes);
  f.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(static_cast<std::uint32_t>(rate));
  // Bytes per second: one channel of two bytes, so twice the rate. The next two fields are the
  // bytes in a frame and the bits in a sample.
  u32(static_cast<std::uint32_t>(rate) * 2);
  u16(2);
  u16(16);
  f.write("data", 4);
  u32(bytes);
  f.write(reinterpret_cast<const char*>(samples.data()), bytes);
}

// A 16-bit PCM WAV of a tone at `rate` with `channels`; the data chunk may claim `extra` bytes
// more than are written (a cut-off file).
std::vector<std::int16_t> WriteTune(const fs::path& path, float seconds, int rate, int channels,
                                    std::uint32_t extra = 0) {
  const auto frames = static_cast<std::uint32_t>(seconds * static_cast<float>(rate));
  std::vector<std::int16_t> samples(static_cast<std::size_t>(frames) * channels);
  // Samples are interleaved: i / channels is the frame and i % channels shifts the phase, so the
  // channels differ and a mix-up between them would show in a comparison.
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<std::int16_t>(9000 * std::sin((i / channels) * 0.03 + i % channels));
  std::ofstream f(path, std::ios::binary);
  auto u32 = [&](std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
  const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
  f.write("RIFF", 4);
  // The extra bytes are added to both sizes in the header but never written, so with extra above 0
  // the file ends before its data chunk says it does.
  u32(36 + bytes + extra);
  f.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(static_cast<std::uint16_t>(channels));
  u32(static_cast<std::uint32_t>(rate));
  u32(static_cast<std::uint32_t>(rate * channels * 2));
  u16(static_cast<std::uint16_t>(channels * 2));
  u16(16);
  f.write("data", 4);
  u32(bytes + extra);
  f.write(reinterpret_cast<const char*>(samples.data()), bytes);
  // The samples are handed back so that a test can compare them with what the clip plays.
  return samples;
}

class AudioTest : public testing_support::EngineTest {
 protected:
  AudioTest() { dir = fs::temp_directory_path() / ("zk_audio_" + std::to_string(::getpid())); }
  // The beep is written and the engine set up before the clip is made from the file. The fatal
  // assertions stop a test here if the audio device did not open.
  void SetUp() override {
    fs::create_directories(dir);
    WriteWav(dir / "beep.wav", 0.5f);
    EngineTest::SetUp();
    ASSERT_NE(engine::AudioSystem::Instance(), nullptr);
    ASSERT_TRUE(engine::AudioSystem::Instance()->open());
    clip = engine::AudioClip::FromFile((dir / "beep.wav").string(), "beep");
    ASSERT_NE(clip, nullptr);
  }
  // The clip is released before the engine fixture is torn down, and the folder goes last, since a
  // mapped clip reads from a file in it.
  void TearDown() override {
    clip.reset();
    EngineTest::TearDown();
    fs::remove_all(dir);
  }
  engine::AudioSource* Source(bool loop = false) {
    auto* go = engine::GameObject::Create("snd-beep");
    auto* s = go->AddComponent<engine::AudioSource>();
    // The source gets a bare pointer; the fixture keeps ownership, so the clip has to stay alive
    // for as long as the source may play it.
    s->clip = clip.get();
    s->loop = loop;
    return s;
  }
  fs::path dir;
  std::unique_ptr<engine::AudioClip> clip;
};

TEST_F(AudioTest, ClipNameAndLength) {
  EXPECT_EQ(clip->name(), "beep");
  EXPECT_NEAR(clip->length(), 0.5f, 1e-3f);
}

TEST_F(AudioTest, SourceEndsOnTheEngineClockAndFreesItsObjectAfterTheClip) {
  auto* s = Source();
  s->Play();
  EXPECT_TRUE(s->isPlaying());
  EXPECT_GE(s->channel(), 0);
  // The source is destroyed together with its object, so the last check must ask this reference
  // and not s.
  engine::Ref<engine::GameObject> owner(s->gameObject());
  engine::Destroy(s->gameObject(), clip->length());
  // 24 frames are 0.48 s of the 0.5 s beep, so it still plays; the 25th reaches the end and also
  // the delay given to Destroy.
  Frames(24);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 0.48f, 1e-4f);
  Frames(1);  // the sound ends and its object goes in the same frame
  EXPECT_EQ(owner, nullptr);
}

// A second after a scene replaces the others, the sounds no voice plays leave memory; what is
// still playing goes on, and a sound played again is read again from its file.
TEST_F(AudioTest, IdleSoundsLeaveMemoryASecondAfterASceneReplacesTheOthers) {
  engine::AudioSystem* audio = engine::AudioSystem::Instance();
  audio->SetDeviceFeed(false);  // the voices advance only as this test mixes
  WriteWav(dir / "hum.wav", 0.5f);
  // Hands the clip to the asset database and keeps a plain pointer to it. These clips are separate
  // from the fixture's own.
  auto add = [&](const char* file, const char* name) {
    return static_cast<engine::AudioClip*>(
        engine::AssetDatabase::Add(engine::AudioClip::FromFile((dir / file).string(), name), name));
  };
  engine::AudioClip* tool = add("beep.wav", "tool");
  engine::AudioClip* hum = add("hum.wav", "hum");
  ASSERT_TRUE(tool && hum);
  auto* once = Source();
  once->clip = tool;
  auto* looped = Source(true);
  looped->clip = hum;
  once->Play();
  looped->Play();
  // Mix counts frames while the buffer counts samples, hence the factor for the channels.
  std::vector<std::int16_t> block(static_cast<std::size_t>(48000 * audio->deviceChannels()));
  audio->mixer()->Mix(block.data(), 48000);  // a second: the tool's half-second sound is over
  ASSERT_TRUE(tool->loaded());
  ASSERT_GT(tool->bytes(), 0u);

  // The event is raised by hand, so the rule for idle sounds is tested without loading a scene.
  engine::SceneManager::sceneLoaded.Invoke(nullptr, engine::LoadSceneMode::Additive);
  Frames(61);
  EXPECT_TRUE(tool->loaded());  // an added scene leaves the others' sounds alone
  engine::SceneManager::sceneLoaded.Invoke(nullptr, engine::LoadSceneMode::Single);
  // The sound leaves on the 60th frame after the replacing load: 59 frames keep it, and one more
  // drops it.
  Frames(59);
  EXPECT_TRUE(tool->loaded());  // not yet
  Frames(1);
  EXPECT_FALSE(tool->loaded());
  EXPECT_EQ(tool->bytes(), 0u);
  // The hum has waited just as long but a voice still loops it, so its samples must not be taken
  // away.
  EXPECT_TRUE(hum->loaded());
  EXPECT_TRUE(audio->mixer()->IsActive(looped->channel()));

  // Playing needs the samples again, so this call reads the file once more before a voice is
  // started.
  once->Play();
  EXPECT_TRUE(tool->loaded());
  EXPECT_NEAR(tool->length(), 0.5f, 1e-3f);
  ASSERT_GE(once->channel(), 0);
  EXPECT_TRUE(audio->mixer()->IsActive(once->channel()));
  audio->SetDeviceFeed(true);
}

TEST_F(AudioTest, ClockRunsWhilePausedLoopsWrapAndStopIsFinal) {
  // Sounds run on although game time is stopped. After 30 frames, 0.6 s, the single beep is over
  // and has given its channel back, while the looped one has wrapped: 0.6 - 0.5 = 0.1.
  engine::Time::SetTimeScale(0);
  auto* once = Source();
  auto* looped = Source(true);
  once->Play();
  looped->Play();
  Frames(30);
  EXPECT_FALSE(once->isPlaying());
  EXPECT_EQ(once->channel(), -1);
  EXPECT_TRUE(looped->isPlaying());
  EXPECT_NEAR(looped->time(), 0.1f, 1e-3f);
  looped->Pause();
  Frames(5);
  EXPECT_NEAR(looped->time(), 0.1f, 1e-3f);
  EXPECT_FALSE(looped->isPlaying());
  // Stopping straight after resuming ends the sound for good and sets its time back to 0, unlike
  // Pause, which held it at 0.1.
  looped->UnPause();
  looped->Stop();
  Frames(5);
  EXPECT_FALSE(looped->isPlaying());
  EXPECT_FLOAT_EQ(looped->time(), 0.0f);
}

TEST_F(AudioTest, ManyOverlappingEffectsAllGetAChannel) {
  std::vector<engine::AudioSource*> sources;
  // All 48 play in the same frame, so no channel can have been freed by a sound that ended.
  for (int i = 0; i < 48; ++i) {
    sources.push_back(Source());
    sources.back()->Play();
  }
  for (auto* s : sources) EXPECT_GE(s->channel(), 0);
  EXPECT_GE(engine::AudioSystem::Instance()->channelCount(), 48);
}

TEST_F(AudioTest, APitchedUpSoundEndsSooner) {
  auto* s = Source();
  s->SetPitch(2.0f);
  s->Play();
  // Time counts in the sound, not on the clock: 12 frames are 0.24 s, at double pitch 0.48 s of
  // the clip. The 13th would reach 0.52, past its end.
  Frames(12);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 0.48f, 1e-3f);
  Frames(1);
  EXPECT_FALSE(s->isPlaying());  // half a second of sound in a quarter of a second
}

TEST_F(AudioTest, VolumeFadesWithATweenOnRealTime) {
  auto* s = Source(true);
  s->SetVolume(1);
  s->Play();
  engine::Time::SetTimeScale(0);
  // The fade is linear and ignores the stopped game time, so 25 frames, half of its second, take
  // the volume from 1 to 0.5.
  engine::Tweens::Fade(s, 0.0f, 1.0f).SetEase(engine::Ease::Linear).SetUnscaled();
  Frames(25);
  EXPECT_NEAR(s->volume(), 0.5f, 1e-3f);
  // A volume above 1 is clamped. It is read back at once, before the tween can change it again.
  s->SetVolume(3);
  EXPECT_FLOAT_EQ(s->volume(), 1.0f);
}

TEST_F(AudioTest, ARecorderHearsTheRunFrameByFrame) {
  auto* go = engine::GameObject::Create("SoundRecorder");
  auto* recorder = go->AddComponent<engine::SoundRecorder>();
  auto* s = Source();
  s->Play();
  Frames(50);  // one second at a fixed frame time; the beep lasts half of it
  auto* audio = engine::AudioSystem::Instance();
  const auto& out = recorder->samples();
  // One second of interleaved samples: frames per second times channels. The tolerance is two
  // frames.
  const double expected = audio->frequency() * audio->deviceChannels();
  ASSERT_NEAR(static_cast<double>(out.size()), expected, 2.0 * audio->deviceChannels());
  const std::size_t half = out.size() / 2;
  EXPECT_GT(*std::max_element(out.begin(), out.begin() + static_cast<long>(half)), 4000);
  // The beep ends at the middle of the recording. The check starts 2000 samples later to leave
  // room for its tail, and from there on nothing but silence may be heard.
  EXPECT_EQ(*std::max_element(out.begin() + static_cast<long>(half) + 2000, out.end()), 0);
  const fs::path wav = dir / "run.wav";
  // Reading the written file back as a clip shows that its header fits its samples.
  ASSERT_TRUE(recorder->Write(wav.string()));
  auto heard = engine::AudioClip::FromFile(wav.string(), "run");
  ASSERT_NE(heard, nullptr);
  EXPECT_NEAR(heard->length(), 1.0f, 1e-3f);
}

TEST_F(AudioTest, OggClipsDecodeWithTheirLength) {
  // Made by the build's sound recipes; a build without sox has none.
  const fs::path ogg = fs::path(ZK_GENERATED_DIR) / "audio/MotionDemoChime.ogg";
  // The chime is a product of the build, so its absence skips the test instead of failing it.
  if (!fs::exists(ogg)) GTEST_SKIP() << "no " << ogg;
  auto chime = engine::AudioClip::FromFile(ogg.string(), "MotionDemoChime");
  ASSERT_NE(chime, nullptr);
  EXPECT_NEAR(chime->length(), 0.6f, 0.01f);
}

TEST_F(AudioTest, UnreadableSoundsAreReportedAndPlayNothing) {
  // The file starts with the right four letters but has no valid contents, so it gets past a look
  // at the first bytes and must be refused by the decoder.
  std::ofstream(dir / "broken.wav") << "RIFF not really a wave";
  errors.clear();
  EXPECT_EQ(engine::AudioClip::FromFile((dir / "broken.wav").string(), "broken"), nullptr);
  EXPECT_EQ(errors.size(), 1u);

  // A clip with a name but no file behind it. Play asks for its sound first and length asks again,
  // yet the two together add one error to the one from the broken file.
  engine::AudioClip missing;
  missing.SetName("nowhere");
  auto* s = Source();
  s->clip = &missing;
  s->Play();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_FLOAT_EQ(missing.length(), 0.0f);
  EXPECT_EQ(errors.size(), 2u);  // reported once, however often it is asked for
  s->clip = nullptr;
  s->Play();
  Frames(2);
  EXPECT_FALSE(s->isPlaying());
}

// Long tunes in the device's format are played from their mapped file, not decoded into memory;
// anything else (short, other format, cut off) still plays as before.
TEST_F(AudioTest, LongTunesInTheDeviceFormatPlayFromTheirFile) {
  auto* audio = engine::AudioSystem::Instance();
  const int rate = audio->frequency(), channels = audio->deviceChannels();
  const auto samples = WriteTune(dir / "tune.wav", 6.0f, rate, channels);
  auto tune = engine::AudioClip::FromFile((dir / "tune.wav").string(), "tune");
  ASSERT_NE(tune, nullptr);
  EXPECT_TRUE(tune->mapped());
  // bytes() counts decoded memory, which a mapped clip does not use, so 0 here confirms that the
  // samples stay in the file.
  EXPECT_EQ(tune->bytes(), 0u);
  EXPECT_NEAR(tune->length(), 6.0f, 0.001f);
  EXPECT_NEAR(tune->peak(), 9000.0f / 32768.0f, 0.001f);
  ASSERT_NE(tune->chunk(), nullptr);
  // alen is in bytes, two for each sample. The comparison below then shows that the chunk starts
  // at the first sample and not at the file's header.
  ASSERT_EQ(tune->chunk()->alen, samples.size() * 2);
  const auto* played = reinterpret_cast<const std::int16_t*>(tune->chunk()->abuf);
  EXPECT_TRUE(std::equal(samples.begin(), samples.end(), played));
  // Moved into the fixture's member so that Source() plays the tune and the clip outlives the
  // source's use of it. The beep is released by this.
  clip = std::move(tune);
  auto* s = Source();
  s->Play();
  Frames(10);
  EXPECT_TRUE(s->isPlaying());
  // The voice is stopped and given two frames before the clip is unloaded, because it reads
  // directly from the mapped memory.
  s->Stop();
  Frames(2);
  clip->Unload();  // unmapped; mapped again when next asked for
  EXPECT_FALSE(clip->mapped());
  ASSERT_NE(clip->chunk(), nullptr);
  EXPECT_TRUE(clip->mapped());

  struct Case {
    const char* name;
    float seconds;
    int rate;
    int channels;
    std::uint32_t extra;
    bool mapped;
  };
  // The first three cases each miss one condition: length, channel count or rate. At 12 s the mono
  // file is as large as 6 s of stereo, so its size is no reason to turn it down. The cut-off file
  // meets all conditions and is still mapped.
  const Case cases[] = {
      {"short", 0.5f, rate, channels, 0, false},
      {"mono", 12.0f, rate, 1, 0, false},
      {"other rate", 8.0f, 22050, channels, 0, false},
      {"cut off", 6.0f, rate, channels, 400000, true},
  };
  for (const Case& c : cases) {
    const fs::path path = dir / (std::string(c.name) + ".wav");
    WriteTune(path, c.seconds, c.rate, c.channels, c.extra);
    auto other = engine::AudioClip::FromFile(path.string(), c.name);
    ASSERT_NE(other, nullptr) << c.name;
    EXPECT_EQ(other->mapped(), c.mapped) << c.name;
    // A clip is held in one way or the other: mapped with no decoded bytes, or decoded and not
    // mapped.
    EXPECT_EQ(other->bytes() > 0, !c.mapped) << c.name;
    // What the file holds, never what its header claims beyond it.
    EXPECT_NEAR(other->length(), c.seconds, 0.01f) << c.name;
  }
}

}  // namespace
