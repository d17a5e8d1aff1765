/*
 * Tests whether a scene belongs to a group by a linear search, and reads the group's scenes, bank
 * and sting from data.
 */
#include "game/audio/SceneAudioData.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "game/audio/AudioData.h"

namespace zk {

bool SceneAudioData::Contains(SceneName scene) const {
  return std::find(sceneNames.begin(), sceneNames.end(), scene) != sceneNames.end();
}

void SceneAudioData::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "sceneNames", sceneNames);
  engine::Field(v, "sceneAudio", sceneAudio);
  engine::Field(v, "sting", sting);
}

}  // namespace zk
