#pragma once

#include "engine/serial/TypeRegistry.h"
#include "game/core/SingletonMB.h"

namespace zk {

// Languages, texts, fonts and right-to-left layout.
// Long-lived service; for now it only takes its place in the boot order and the scene data.
class Localiser : public SingletonMB<Localiser> {
 public:
  ENGINE_TYPE_NAME(Localiser)
};

}  // namespace zk
