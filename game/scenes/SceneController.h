#pragma once

#include "engine/serial/TypeRegistry.h"
#include "game/core/SingletonMB.h"

namespace zk {

// Every scene change: loading screens, held-back loads, track templates.
// Long-lived service; for now it only takes its place in the boot order and the scene data.
class SceneController : public SingletonMB<SceneController> {
 public:
  ENGINE_TYPE_NAME(SceneController)
};

}  // namespace zk
