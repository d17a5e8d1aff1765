#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {

// Records what the game sounds like, frame by frame: while it lives the device plays silence
// and the mixer is stepped here by each frame's real time, so a headless run, however fast it
// goes, yields the sound of the run as a player would hear it, the same in every run. `Write`
// saves it as a 16-bit WAV.
class SoundRecorder : public Component {
 public:
  ENGINE_TYPE_NAME(SoundRecorder)
  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;
  bool Write(const std::string& path) const;
  const std::vector<std::int16_t>& samples() const { return samples_; }

 private:
  std::vector<std::int16_t> samples_;
  double owed_ = 0;  // frames of sound not yet mixed
  bool attached_ = false;
};

}  // namespace engine
