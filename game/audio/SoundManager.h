#pragma once

#include <optional>
#include <string>

#include "engine/serial/TypeRegistry.h"
#include "game/core/SingletonMB.h"
#include "game/scenes/SceneName.h"

namespace engine {
class AudioSource;
}

namespace zk {

class GameAudioData;

// Music and stings per scene group, sound effects by id, the mute switches.
// The calls of the scene flow and the race already arrive here; the banks and the playing are
// the sound service's own work, still to come.
class SoundManager : public SingletonMB<SoundManager> {
 public:
  ENGINE_TYPE_NAME(SoundManager)
  void Visit(engine::FieldVisitor& v) override;

  // Plays the clip of that id from the current group's bank; nothing while no bank has it.
  static engine::AudioSource* PlaySound(const std::string& id, bool shouldLoop = false,
                                        float volume = 1.0f, bool isMusic = false);
  static void StopMusic();
  // A sting when the player moves between scene groups; `oldScene` is empty when the scene
  // being left is not in the scene table.
  static void NewSceneSting(std::optional<SceneName> oldScene, SceneName newScene);
  // Starts the current group's music.
  void Play();

  GameAudioData* audioData = nullptr;  // the scene groups with their banks and stings
};

}  // namespace zk
