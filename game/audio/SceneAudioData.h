#pragma once

#include <vector>

#include "engine/serial/FieldVisitor.h"
#include "game/scenes/SceneName.h"

namespace engine {
class AudioClip;
}

namespace zk {

class AudioData;

// One group of scenes that share a bank: its first clip is the group's music, and the sting
// plays when the player leaves the group.
struct SceneAudioData {
  std::vector<SceneName> sceneNames;
  AudioData* sceneAudio = nullptr;
  engine::AudioClip* sting = nullptr;

  bool Contains(SceneName scene) const;
  void Visit(engine::FieldVisitor& v);
};

}  // namespace zk
