#pragma once

#include <vector>

#include "engine/serial/DataAsset.h"
#include "engine/serial/TypeRegistry.h"
#include "game/audio/SceneAudioData.h"

namespace zk {

// The game's scene groups in order, each with its bank and sting.
class GameAudioData : public engine::DataAsset {
 public:
  ENGINE_TYPE_NAME(GameAudioData)
  void Visit(engine::FieldVisitor& v) override;

  std::vector<zk::SceneAudioData> sceneAudioData;

  const std::vector<zk::SceneAudioData>& SceneAudioData() const { return sceneAudioData; }
  // The first group that lists the scene, or nullptr when none does.
  const zk::SceneAudioData* FindGroup(SceneName scene) const;
};

}  // namespace zk
