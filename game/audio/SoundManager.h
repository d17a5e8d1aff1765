#pragma once

#include "engine/serial/TypeRegistry.h"
#include "game/core/SingletonMB.h"

namespace zk {

// Music and stings per scene group, sound effects by id, the mute switches.
// Long-lived service; for now it only takes its place in the boot order and the scene data.
class SoundManager : public SingletonMB<SoundManager> {
 public:
  ENGINE_TYPE_NAME(SoundManager)
};

}  // namespace zk
