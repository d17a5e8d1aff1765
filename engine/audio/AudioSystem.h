#pragma once

#include <vector>

#include "engine/core/EngineSystem.h"

struct Mix_Chunk;

namespace engine {

class AudioClip;
class AudioSource;
class Mixer;
struct ApplicationOptions;

// The audio device and its mixer. SDL_mixer opens the device and decodes the clips into its
// format; our Mixer (engine/audio/Mixer.h) sums them, without clicks or clipping, on the
// device's thread. Headless runs use SDL's dummy driver, so sound is mixed and thrown away at
// the same pace everywhere. Channels grow as effects overlap. The device stays open for the
// life of the process; each engine start silences what played.
class AudioSystem : public EngineSystem {
 public:
  explicit AudioSystem(const ApplicationOptions& options);
  ~AudioSystem() override;
  static AudioSystem* Instance();

  bool open() const { return open_; }
  // A free channel playing the chunk, or -1.
  int Play(Mix_Chunk* chunk, bool loop, float volume, unsigned flags, AudioSource* owner);
  void Halt(int channel, const AudioSource* owner);
  void SetVolume(int channel, const AudioSource* owner, float volume);
  void Pause(int channel, const AudioSource* owner, bool paused);
  void SetFlags(int channel, const AudioSource* owner, unsigned flags);
  void SetPitch(int channel, const AudioSource* owner, float pitch);
  // Before a decoded sound is freed: no voice may read it any more (even between engine runs).
  static void ReleaseSound(const Mix_Chunk* chunk);
  // Frees the decoded (or mapped) sound of every clip no voice is playing; a clip played later
  // reads its file again. Returns the decoded bytes freed. Done a second after a scene replaces
  // the others, for every clip of the game: the effects of the screens left behind (a workshop's
  // tools in a race) do not stay in memory.
  static std::size_t UnloadIdle(const std::vector<AudioClip*>& clips);
  void EndFrame() override;
  // Off: the device plays silence and the mixer advances only when called (tests and offline
  // renders mix the game's own voices deterministically, a block per frame). On by default.
  void SetDeviceFeed(bool on);
  // The mixer feeding the device; nullptr when no device is open.
  Mixer* mixer() const { return mixer_; }
  int channelCount() const { return static_cast<int>(owners_.size()); }
  // Samples per second, channels and bytes per sample of the device.
  int frequency() const { return frequency_; }
  int deviceChannels() const { return channels_; }
  int bytesPerSample() const { return bytes_; }

 private:
  bool Owns(int channel, const AudioSource* owner) const;
  int frames_ = 0;
  int unloadAt_ = -1;
  std::vector<const AudioSource*> owners_;
  Mixer* mixer_ = nullptr;
  bool open_ = false;
  int frequency_ = 0;
  int channels_ = 0;
  int bytes_ = 2;
};

}  // namespace engine
