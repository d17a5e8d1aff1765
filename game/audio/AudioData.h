#pragma once

#include <string_view>
#include <vector>

#include "engine/serial/DataAsset.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {
class AudioClip;
}

namespace zk {

// A bank of clips for one group of scenes; a clip's asset name is the id it is played by.
class AudioData : public engine::DataAsset {
 public:
  ENGINE_TYPE_NAME(AudioData)
  void Visit(engine::FieldVisitor& v) override;
  // Entries that named no clip were reported when read; they are dropped so that every lookup
  // meets a real clip.
  void OnLoaded() override;

  std::vector<engine::AudioClip*> audioClips;

  // The first clip whose name is `id`, or nullptr.
  engine::AudioClip* FindClip(std::string_view id) const;
};

}  // namespace zk
