#include "engine/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/serial/FieldVisitor.h"

namespace engine {

ENGINE_REGISTER_ASSET(AudioClip);

AudioClip::AudioClip() = default;

AudioClip::~AudioClip() {
  Unload();
}

void AudioClip::Visit(FieldVisitor& v) {
  Field(v, "file", file);
}

std::unique_ptr<AudioClip> AudioClip::FromFile(const std::string& path, const std::string& name) {
  auto clip = std::make_unique<AudioClip>();
  clip->SetName(name);
  clip->path_ = path;
  if (!clip->Load()) return nullptr;
  return clip;
}

std::string AudioClip::ResolvePath() const {
  if (!path_.empty()) return path_;
  if (!file.empty()) return Application::ResolveAssetPath(file);
  for (const char* ext : {".wav", ".ogg"}) {
    std::string p = Application::ResolveAssetPath("audio/" + name() + ext);
    if (!p.empty()) return p;
  }
  return {};
}

bool AudioClip::Load() {
  if (chunk_ || length_ >= 0) return !failed_;
  const std::string p = ResolvePath();
  if (p.empty()) {
    failed_ = true;
    length_ = 0;
    Log::Error("AudioClip " + name() + ": no sound file found");
    return false;
  }
  path_ = p;
  auto* audio = AudioSystem::Instance();
  if (audio && audio->open()) {
    chunk_ = Mix_LoadWAV(p.c_str());
    if (!chunk_) {
      failed_ = true;
      length_ = 0;
      Log::Error(p + ": cannot read sound: " + Mix_GetError());
      return false;
    }
    const auto* samples = reinterpret_cast<const Sint16*>(chunk_->abuf);
    int largest = 0;
    for (Uint32 i = 0; i < chunk_->alen / sizeof(Sint16); ++i)
      largest = std::max(largest, std::abs(static_cast<int>(samples[i])));
    peak_ = static_cast<float>(largest) / 32768.0f;
    const int frameBytes = audio->deviceChannels() * audio->bytesPerSample();
    length_ = frameBytes > 0 && audio->frequency() > 0
                  ? static_cast<float>(chunk_->alen) / static_cast<float>(frameBytes) /
                        static_cast<float>(audio->frequency())
                  : 0.0f;
    return true;
  }
  // No device: the length still matters to game logic, so read it from the file.
  SDL_AudioSpec wav;
  Uint8* buffer = nullptr;
  Uint32 bytes = 0;
  if (SDL_LoadWAV(p.c_str(), &wav, &buffer, &bytes)) {
    const int frame = SDL_AUDIO_BITSIZE(wav.format) / 8 * wav.channels;
    length_ = frame > 0 && wav.freq > 0 ? static_cast<float>(bytes) / static_cast<float>(frame) /
                                              static_cast<float>(wav.freq)
                                        : 0.0f;
    SDL_FreeWAV(buffer);
    return true;
  }
  length_ = 0;
  return false;
}

void AudioClip::Unload() {
  if (chunk_) {
    AudioSystem::ReleaseSound(chunk_);
    Mix_FreeChunk(chunk_);
  }
  chunk_ = nullptr;
  if (!failed_) length_ = -1;
}

std::size_t AudioClip::bytes() const {
  return chunk_ ? chunk_->alen : 0;
}

float AudioClip::length() {
  if (length_ < 0) Load();
  return std::max(length_, 0.0f);
}

Mix_Chunk* AudioClip::chunk() {
  if (!chunk_ && !failed_) {
    length_ = -1;
    Load();
  }
  return chunk_;
}

}  // namespace engine
