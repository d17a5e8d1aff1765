#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>

namespace engine {

// Sums the playing sounds into 16-bit interleaved output. Every gain change (start, stop, pause,
// volume, ducking) is ramped over a few milliseconds so that nothing clicks, and a limiter that
// sees each block before it plays keeps the sum under full scale: however many sounds overlap,
// the output never clips, and a single loud moment does not pull the rest down for long.
// Thread-safe: the device's thread mixes while the game's thread plays and stops.
class Mixer {
 public:
  static constexpr int kMaxVoices = 256;
  // Frames over which a gain change is spread (about 5 ms at 48 kHz).
  static constexpr int kRampFrames = 256;
  // The loudest the output may be, as a fraction of full scale.
  static constexpr float kCeiling = 0.97f;
  // The limiter comes down within about a millisecond and recovers over about 150 ms.
  static constexpr float kAttackFrames = 48;
  static constexpr float kReleaseFrames = 7200;
  // The level of duckable voices while a ducking voice plays.
  static constexpr float kDuckLevel = 0.3f;

  struct Sound {
    const std::int16_t* samples = nullptr;  // interleaved, in the mixer's channel count
    std::size_t frames = 0;
  };
  enum Flags : unsigned { kDuckable = 1, kDucksOthers = 2 };
  // Playback speed (pitch) range: 1 plays as recorded, 2 an octave up and twice as fast.
  static constexpr float kMinRate = 0.1f;
  static constexpr float kMaxRate = 3.0f;

  explicit Mixer(int channels);

  // A voice playing the sound from its start, or -1 when none is free or the sound is empty.
  int Play(const Sound& sound, bool loop, float volume, unsigned flags = 0);
  // Fades the voice out; the voice is free once silent.
  void Stop(int voice);
  void StopAll();
  // Silences at once every voice reading these samples, before they are freed.
  void Forget(const std::int16_t* samples);
  void SetVolume(int voice, float volume);
  void SetPaused(int voice, bool paused);
  void SetFlags(int voice, unsigned flags);
  void SetRate(int voice, float rate);
  // True from Play until the sound ended or the fade after Stop finished.
  bool IsActive(int voice) const;
  // True while an active voice reads these samples.
  bool Reads(const std::int16_t* samples) const;
  // Voices in use now, fading ones included.
  int activeCount() const;
  // Slots handed out so far; grows as sounds overlap.
  int voiceCount() const;

  void Mix(std::int16_t* out, int frames);
  // Output samples that reached full scale since the mixer was made.
  std::uint64_t clippedSamples() const;
  // The limiter's gain now: 1 while the sum stays under the ceiling.
  float limiterGain() const;
  int channels() const { return channels_; }

 private:
  struct Voice {
    Sound sound;
    double pos = 0;  // in frames; between two when the rate is not 1
    float rate = 1;
    float volume = 1;
    float gain = 0;  // applied now, ramping toward the target
    unsigned flags = 0;
    bool loop = false;
    bool paused = false;
    bool stopping = false;
    bool active = false;
  };
  bool Valid(int voice) const { return voice >= 0 && voice < used_; }

  const int channels_;
  mutable std::mutex mutex_;
  std::array<Voice, kMaxVoices> voices_{};
  int used_ = 0;
  std::array<float, 4096> scratch_{};
  float limiterGain_ = 1;
  std::uint64_t clipped_ = 0;
};

}  // namespace engine
