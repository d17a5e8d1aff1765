#include "engine/audio/AudioSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/serial/AssetDatabase.h"

namespace engine {

namespace {
AudioSystem* instance = nullptr;
constexpr int kFirstChannels = 32;
constexpr int kMaxChannels = Mixer::kMaxVoices;
// Frames after a scene replaced the others before idle sounds are freed: its own first sounds
// have started by then (the same wait as for pictures).
constexpr int kSceneSettleFrames = 60;

// One mixer for the life of the device; SDL_mixer calls it for every buffer it sends.
Mixer* deviceMixer = nullptr;

void SDLCALL MixCallback(void* mixer, Uint8* stream, int len) {
  const int ch = static_cast<Mixer*>(mixer)->channels();
  static_cast<Mixer*>(mixer)->Mix(reinterpret_cast<std::int16_t*>(stream),
                                  len / static_cast<int>(sizeof(std::int16_t)) / ch);
}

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
  SceneManager::sceneLoaded.Add(this, [this](Scene*, LoadSceneMode mode) {
    if (mode == LoadSceneMode::Single) unloadAt_ = frames_ + kSceneSettleFrames;
  });
  if (!OpenDevice(options.headless)) return;
  open_ = true;
  Uint16 format = 0;
  Mix_QuerySpec(&frequency_, &format, &channels_);
  bytes_ = SDL_AUDIO_BITSIZE(format) / 8;
  if (format != AUDIO_S16SYS || channels_ < 1) {
    Log::Warning("audio: the device took an unexpected format; sound is off");
    open_ = false;
    return;
  }
  if (deviceMixer == nullptr || deviceMixer->channels() != channels_) {
    Mix_HookMusic(nullptr, nullptr);
    delete deviceMixer;
    deviceMixer = new Mixer(channels_);
    Mix_HookMusic(MixCallback, deviceMixer);
  }
  mixer_ = deviceMixer;
  mixer_->StopAll();
  Mix_HookMusic(MixCallback, mixer_);
  owners_.assign(static_cast<std::size_t>(kFirstChannels), nullptr);
}

AudioSystem::~AudioSystem() {
  SceneManager::sceneLoaded.Remove(this);
  if (open_ && mixer_) mixer_->StopAll();
  if (instance == this) instance = nullptr;
}

void AudioSystem::SetDeviceFeed(bool on) {
  if (!open_ || mixer_ == nullptr) return;
  Mix_HookMusic(on ? MixCallback : nullptr, on ? mixer_ : nullptr);
}

void AudioSystem::ReleaseSound(const Mix_Chunk* chunk) {
  if (deviceMixer != nullptr && chunk != nullptr)
    deviceMixer->Forget(reinterpret_cast<const std::int16_t*>(chunk->abuf));
}

std::size_t AudioSystem::UnloadIdle(const std::vector<AudioClip*>& clips) {
  std::size_t freed = 0;
  for (AudioClip* clip : clips) {
    if (clip == nullptr || !clip->loaded()) continue;
    const Mix_Chunk* chunk = clip->chunk();
    if (deviceMixer != nullptr && chunk != nullptr &&
        deviceMixer->Reads(reinterpret_cast<const std::int16_t*>(chunk->abuf)))
      continue;
    freed += clip->bytes();
    clip->Unload();
  }
  return freed;
}

void AudioSystem::EndFrame() {
  ++frames_;
  if (unloadAt_ < 0 || frames_ < unloadAt_) return;
  unloadAt_ = -1;
  UnloadIdle(AssetDatabase::GetAll<AudioClip>());
}

AudioSystem* AudioSystem::Instance() {
  return instance;
}

bool AudioSystem::Owns(int channel, const AudioSource* owner) const {
  return channel >= 0 && channel < channelCount() &&
         owners_[static_cast<std::size_t>(channel)] == owner;
}

int AudioSystem::Play(Mix_Chunk* chunk, bool loop, float volume, unsigned flags,
                      AudioSource* owner) {
  if (!open_ || !chunk || !mixer_) return -1;
  // Channels whose sound ended on its own are free again.
  for (int i = 0; i < channelCount(); ++i)
    if (owners_[static_cast<std::size_t>(i)] && !mixer_->IsActive(i))
      owners_[static_cast<std::size_t>(i)] = nullptr;
  const std::size_t frameBytes = static_cast<std::size_t>(channels_) * sizeof(std::int16_t);
  Mixer::Sound sound{reinterpret_cast<const std::int16_t*>(chunk->abuf), chunk->alen / frameBytes};
  const int channel = mixer_->Play(sound, loop, volume, flags);
  if (channel < 0) return -1;
  if (channel >= channelCount()) {
    const int grown = std::min(kMaxChannels, std::max(channel + 1, channelCount() * 2));
    owners_.resize(static_cast<std::size_t>(grown), nullptr);
  }
  owners_[static_cast<std::size_t>(channel)] = owner;
  return channel;
}

void AudioSystem::Halt(int channel, const AudioSource* owner) {
  if (!Owns(channel, owner)) return;
  mixer_->Stop(channel);
  owners_[static_cast<std::size_t>(channel)] = nullptr;
}

void AudioSystem::SetVolume(int channel, const AudioSource* owner, float volume) {
  if (!Owns(channel, owner)) return;
  mixer_->SetVolume(channel, volume);
}

void AudioSystem::Pause(int channel, const AudioSource* owner, bool paused) {
  if (!Owns(channel, owner)) return;
  mixer_->SetPaused(channel, paused);
}

void AudioSystem::SetPitch(int channel, const AudioSource* owner, float pitch) {
  if (!Owns(channel, owner)) return;
  mixer_->SetRate(channel, pitch);
}

void AudioSystem::SetFlags(int channel, const AudioSource* owner, unsigned flags) {
  if (!Owns(channel, owner)) return;
  mixer_->SetFlags(channel, flags);
}

}  // namespace engine
