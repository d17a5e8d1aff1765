#pragma once

#include "engine/core/Component.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {

class AudioClip;

// Plays one clip. Its clock runs on real (unscaled) frame time, as sound does while the game is
// paused, so `time()` and `isPlaying()` are the same in every run; a clip that does not loop
// stops when its length has passed. Pitch is the playback speed (0.1 to 3: 2 is an octave up and
// ends in half the time). Stopping fades the sound out over a few milliseconds, so it never clicks.
class AudioSource : public Component {
 public:
  ENGINE_TYPE_NAME(AudioSource)
  ~AudioSource() override;
  void Visit(FieldVisitor& v) override;

  AudioClip* clip = nullptr;
  bool loop = false;
  bool playOnAwake = false;
  bool mute = false;
  // Music dips under a sound that ducks others (a jingle) while it plays.
  bool duckable = false;
  bool ducksOthers = false;

  void Play();
  void Stop();
  void Pause();
  void UnPause();
  bool isPlaying() const { return playing_ && !paused_; }
  bool isPaused() const { return paused_; }
  float time() const { return time_; }
  void SetTime(float seconds);
  float volume() const { return volume_; }
  void SetVolume(float v);
  float pitch() const { return pitch_; }
  void SetPitch(float p);
  void SetMute(bool m);
  void SetDucking(bool isDuckable, bool ducks);
  // The mixer channel in use, or -1.
  int channel() const { return channel_; }

  void Awake() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void ApplyVolume();
  unsigned Flags() const;
  float Rate() const;
  void Halt();
  float volume_ = 1;
  float pitch_ = 1;
  float time_ = 0;
  bool playing_ = false;
  bool paused_ = false;
  int channel_ = -1;
};

}  // namespace engine
