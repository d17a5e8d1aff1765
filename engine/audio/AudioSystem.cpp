#include "engine/audio/AudioSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
AudioSystem* instance = nullptr;
constexpr int kFirstChannels = 32;
constexpr int kMaxChannels = 256;

[[maybe_unused]] const bool registered = Application::RegisterSystem(
    [](const ApplicationOptions& o) { return std::make_unique<AudioSystem>(o); });

// The device opens once per process: closing and reopening it costs a buffer period or more,
// and tests start the engine hundreds of times.
bool TryOpen() {
  if (SDL_WasInit(SDL_INIT_AUDIO) == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("audio: no audio device: ") + SDL_GetError());
    return false;
  }
  if (Mix_OpenAudio(48000, AUDIO_S16SYS, 2, 1024) != 0) {
    Log::Warning(std::string("audio: mixer not opened: ") + Mix_GetError());
    return false;
  }
  return true;
}

bool OpenDevice(bool headless) {
  static int state = 0;  // 0 not tried, 1 open, -1 failed
  // Someone may have shut SDL's audio down since (SDL_Quit); then open it again.
  if (state > 0 &&
      (SDL_WasInit(SDL_INIT_AUDIO) == 0 || Mix_QuerySpec(nullptr, nullptr, nullptr) == 0))
    state = 0;
  if (state != 0) return state > 0;
  state = -1;
  // Without a driver named SDL guesses, and a headless run must never reach a real device.
  if (headless) SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
  Mix_Init(MIX_INIT_OGG);
  bool ok = TryOpen();
  if (!ok && !headless) {
    // A machine without sound still runs the game: the dummy driver keeps every clock going.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    ok = TryOpen();
    if (ok) Log::Warning("audio: no sound device, sound is mixed silently");
  }
  if (ok) state = 1;
  return ok;
}

}  // namespace

AudioSystem::AudioSystem(const ApplicationOptions& options) {
  instance = this;
  if (!OpenDevice(options.headless)) return;
  open_ = true;
  Uint16 format = 0;
  Mix_QuerySpec(&frequency_, &format, &channels_);
  bytes_ = SDL_AUDIO_BITSIZE(format) / 8;
  Mix_HaltChannel(-1);
  owners_.assign(static_cast<std::size_t>(Mix_AllocateChannels(kFirstChannels)), nullptr);
}

AudioSystem::~AudioSystem() {
  if (open_) Mix_HaltChannel(-1);
  if (instance == this) instance = nullptr;
}

AudioSystem* AudioSystem::Instance() {
  return instance;
}

bool AudioSystem::Owns(int channel, const AudioSource* owner) const {
  return channel >= 0 && channel < channelCount() &&
         owners_[static_cast<std::size_t>(channel)] == owner;
}

int AudioSystem::Play(Mix_Chunk* chunk, bool loop, float volume, AudioSource* owner) {
  if (!open_ || !chunk) return -1;
  // Channels whose sound ended on its own are free again.
  for (int i = 0; i < channelCount(); ++i)
    if (owners_[static_cast<std::size_t>(i)] && !Mix_Playing(i) && !Mix_Paused(i))
      owners_[static_cast<std::size_t>(i)] = nullptr;
  int channel = -1;
  for (int i = 0; i < channelCount(); ++i)
    if (!owners_[static_cast<std::size_t>(i)] && !Mix_Playing(i)) {
      channel = i;
      break;
    }
  if (channel < 0 && channelCount() < kMaxChannels) {
    channel = channelCount();
    const int grown = std::min(kMaxChannels, channelCount() * 2);
    owners_.resize(static_cast<std::size_t>(Mix_AllocateChannels(grown)), nullptr);
    if (channel >= channelCount()) channel = -1;
  }
  if (channel < 0) return -1;
  Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * 128)));
  if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) return -1;
  owners_[static_cast<std::size_t>(channel)] = owner;
  return channel;
}

void AudioSystem::Halt(int channel, const AudioSource* owner) {
  if (!Owns(channel, owner)) return;
  Mix_HaltChannel(channel);
  owners_[static_cast<std::size_t>(channel)] = nullptr;
}

void AudioSystem::SetVolume(int channel, const AudioSource* owner, float volume) {
  if (!Owns(channel, owner)) return;
  Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * 128)));
}

void AudioSystem::Pause(int channel, const AudioSource* owner, bool paused) {
  if (!Owns(channel, owner)) return;
  paused ? Mix_Pause(channel) : Mix_Resume(channel);
}

}  // namespace engine
