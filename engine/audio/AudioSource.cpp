/*
 * Plays a clip through a mixer channel while keeping its own clock, which decides when playback
 * ends. Play claims a channel, Update advances the clock, and Stop or the end of the clip gives
 * the channel back. Each call to AudioSystem passes the channel together with `this`, so it is
 * ignored once the channel belongs to another source.
 */
#include "engine/audio/AudioSource.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Time.h"
#include "engine/serial/FieldVisitor.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(AudioSource);

AudioSource::~AudioSource() {
  Halt();
}

void AudioSource::Visit(FieldVisitor& v) {
  Field(v, "clip", clip);
  Field(v, "loop", loop);
  Field(v, "playOnAwake", playOnAwake);
  Field(v, "mute", mute);
  Field(v, "duckable", duckable);
  Field(v, "ducksOthers", ducksOthers);
  Field(v, "volume", volume_);
  Field(v, "pitch", pitch_);
}

void AudioSource::Awake() {
  if (playOnAwake && clip) Play();
}

void AudioSource::Play() {
  // Releases the old channel first; otherwise its sound would play on with no source holding its
  // number.
  Halt();
  time_ = 0;
  paused_ = false;
  playing_ = false;
  if (!clip || clip->length() <= 0.0f) return;
  // Set before a channel is sought, so the clock runs even when there is no device or no free
  // voice.
  playing_ = true;
  if (auto* audio = AudioSystem::Instance())
    if (Mix_Chunk* chunk = clip->chunk()) {
      channel_ = audio->Play(chunk, loop, mute ? 0.0f : volume_, Flags(), this);
      audio->SetPitch(channel_, this, Rate());
    }
}

void AudioSource::Stop() {
  Halt();
  playing_ = false;
  paused_ = false;
  time_ = 0;
}

void AudioSource::Pause() {
  if (!playing_ || paused_) return;
  paused_ = true;
  if (auto* audio = AudioSystem::Instance()) audio->Pause(channel_, this, true);
}

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  if (auto* audio = AudioSystem::Instance()) audio->Pause(channel_, this, false);
}

void AudioSource::SetTime(float seconds) {
  // The mixer cannot seek; the clock moves so game logic sees the asked-for position.
  const float len = clip ? clip->length() : 0.0f;
  time_ = std::clamp(seconds, 0.0f, len);
}

void AudioSource::SetVolume(float v) {
  volume_ = std::clamp(v, 0.0f, 1.0f);
  ApplyVolume();
}

void AudioSource::SetMute(bool m) {
  mute = m;
  ApplyVolume();
}

void AudioSource::SetPitch(float p) {
  pitch_ = p;
  if (auto* audio = AudioSystem::Instance()) audio->SetPitch(channel_, this, Rate());
}

float AudioSource::Rate() const {
  // The clock and the mixer share this clamped rate, which keeps them in step: at pitch 2, a frame
  // of 0.02 s moves both by 0.04 s.
  return std::clamp(pitch_, Mixer::kMinRate, Mixer::kMaxRate);
}

unsigned AudioSource::Flags() const {
  return (duckable ? Mixer::kDuckable : 0u) | (ducksOthers ? Mixer::kDucksOthers : 0u);
}

void AudioSource::SetDucking(bool isDuckable, bool ducks) {
  duckable = isDuckable;
  ducksOthers = ducks;
  if (auto* audio = AudioSystem::Instance()) audio->SetFlags(channel_, this, Flags());
}

void AudioSource::ApplyVolume() {
  if (auto* audio = AudioSystem::Instance())
    audio->SetVolume(channel_, this, mute ? 0.0f : volume_);
}

void AudioSource::Update() {
  if (!playing_ || paused_ || !clip) return;
  const float len = clip->length();
  time_ += Time::unscaledDeltaTime() * Rate();
  if (time_ < len) return;
  if (loop && len > 0.0f) {
    // Keeps the overshoot so the loop does not drift: with a 2 s clip, 2.1 becomes 0.1.
    time_ = std::fmod(time_, len);
  } else {
    Stop();
  }
}

void AudioSource::OnDisable() {
  Stop();
}

void AudioSource::OnDestroy() {
  Stop();
}

void AudioSource::Halt() {
  if (channel_ < 0) return;
  if (auto* audio = AudioSystem::Instance()) audio->Halt(channel_, this);
  channel_ = -1;
}

}  // namespace engine
