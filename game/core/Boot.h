#pragma once

#include "engine/serial/TypeRegistry.h"
#include "game/core/SingletonMB.h"

namespace zk {

// Sits in the first scene and brings up the core services, in a fixed order, before anything
// else asks for them: the progress first, so every later service can read it.
class Boot : public SingletonMB<Boot> {
 public:
  ENGINE_TYPE_NAME(Boot)

 protected:
  void OnAwake() override;
};

}  // namespace zk
