#pragma once

#include "engine/serial/DataAsset.h"
#include "engine/serial/TypeRegistry.h"
#include "game/workshop/AnimationReference.h"
#include "game/workshop/EntrancePosition.h"

namespace zk {

// A character of the splash screen: the animation it plays and the side it enters from.
class CharacterSplashData : public engine::DataAsset {
 public:
  ENGINE_TYPE_NAME(CharacterSplashData)
  void Visit(engine::FieldVisitor& v) override;

  AnimationReference referenceAnimation;
  EntrancePosition entrancePos = EntrancePosition::Left;
};

}  // namespace zk
