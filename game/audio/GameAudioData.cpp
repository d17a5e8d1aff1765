/*
 * Reads the scene groups and searches them in list order, so the earlier group wins when two name
 * the same scene.
 */
#include "game/audio/GameAudioData.h"

#include "engine/serial/FieldVisitor.h"

namespace zk {

void GameAudioData::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "sceneAudioData", sceneAudioData);
}

const zk::SceneAudioData* GameAudioData::FindGroup(SceneName scene) const {
  for (const auto& group : sceneAudioData)
    if (group.Contains(scene)) return &group;
  return nullptr;
}

ENGINE_REGISTER_ASSET(GameAudioData);

}  // namespace zk
