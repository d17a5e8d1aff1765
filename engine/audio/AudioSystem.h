#pragma once

#include <vector>

#include "engine/core/EngineSystem.h"

struct Mix_Chunk;

namespace engine {

class AudioSource;
struct ApplicationOptions;

// The audio device and its mixer channels. Headless runs use SDL's dummy driver, so sound is
// mixed and thrown away at the same pace everywhere. Channels grow as effects overlap. The
// device stays open for the life of the process; each engine start halts what played.
class AudioSystem : public EngineSystem {
 public:
  explicit AudioSystem(const ApplicationOptions& options);
  ~AudioSystem() override;
  static AudioSystem* Instance();

  bool open() const { return open_; }
  // A free channel playing the chunk, or -1.
  int Play(Mix_Chunk* chunk, bool loop, float volume, AudioSource* owner);
  void Halt(int channel, const AudioSource* owner);
  void SetVolume(int channel, const AudioSource* owner, float volume);
  void Pause(int channel, const AudioSource* owner, bool paused);
  int channelCount() const { return static_cast<int>(owners_.size()); }
  // Samples per second, channels and bytes per sample of the device.
  int frequency() const { return frequency_; }
  int deviceChannels() const { return channels_; }
  int bytesPerSample() const { return bytes_; }

 private:
  bool Owns(int channel, const AudioSource* owner) const;
  std::vector<const AudioSource*> owners_;
  bool open_ = false;
  int frequency_ = 0;
  int channels_ = 0;
  int bytes_ = 2;
};

}  // namespace engine
