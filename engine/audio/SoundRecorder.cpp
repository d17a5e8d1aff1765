/*
 * Pulls audio out of the mixer on the game thread and appends it to one growing interleaved
 * buffer. Awake takes the mixer away from the device, each LateUpdate turns elapsed real time into
 * whole frames, and OnDestroy gives the mixer back. Write can be called at any moment and saves
 * what has gathered so far.
 */
#include "engine/audio/SoundRecorder.h"

#include <cmath>
#include <fstream>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Time.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(SoundRecorder);

void SoundRecorder::Awake() {
  AudioSystem* audio = AudioSystem::Instance();
  if (audio == nullptr || audio->mixer() == nullptr) return;
  audio->SetDeviceFeed(false);
  attached_ = true;
}

void SoundRecorder::LateUpdate() {
  AudioSystem* audio = AudioSystem::Instance();
  if (!attached_ || audio == nullptr || audio->mixer() == nullptr) return;
  // Fractions carry over: at 48000 Hz and 144 updates a second each adds 333.33 frames, so two
  // updates mix 333 and the third 334.
  owed_ += static_cast<double>(Time::unscaledDeltaTime()) * audio->frequency();
  // Frame times are floats: 0.02 s is a hair under 960 frames, which must not lose one.
  const auto frames = static_cast<int>(std::floor(owed_ + 1e-3));
  if (frames <= 0) return;
  // The rounding allowance can leave this up to 0.001 below zero, which the next update makes up.
  owed_ -= frames;
  // Kept as an index because resize may move the buffer; the pointer is taken afterwards.
  const std::size_t at = samples_.size();
  samples_.resize(at + static_cast<std::size_t>(frames * audio->deviceChannels()));
  audio->mixer()->Mix(samples_.data() + at, frames);
}

void SoundRecorder::OnDestroy() {
  // Only a recorder that switched the feed off switches it on again.
  if (attached_)
    if (AudioSystem* audio = AudioSystem::Instance()) audio->SetDeviceFeed(true);
  attached_ = false;
}

bool SoundRecorder::Write(const std::string& path) const {
  const AudioSystem* audio = AudioSystem::Instance();
  const int rate = audio ? audio->frequency() : 48000;
  const int channels = audio ? audio->deviceChannels() : 2;
  std::ofstream f(path, std::ios::binary);
  auto u32 = [&](std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
  const auto bytes = static_cast<std::uint32_t>(samples_.size() * sizeof(std::int16_t));
  f.write("RIFF", 4);
  // Counts what follows this field: 4 bytes of form type, 24 of format chunk and 8 of data header,
  // then the samples.
  u32(36 + bytes);
  f.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(static_cast<std::uint16_t>(channels));
  u32(static_cast<std::uint32_t>(rate));
  // Bytes per second at two bytes a sample: 48000 Hz stereo gives 192000.
  u32(static_cast<std::uint32_t>(rate * channels * 2));
  u16(static_cast<std::uint16_t>(channels * 2));
  u16(16);
  f.write("data", 4);
  u32(bytes);
  f.write(reinterpret_cast<const char*>(samples_.data()), bytes);
  return static_cast<bool>(f);
}

}  // namespace engine
