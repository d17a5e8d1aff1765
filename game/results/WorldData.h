#pragma once

#include <string>
#include <vector>

#include "engine/serial/DataAsset.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {
class Sprite;
}

namespace zk {

class LevelData;

// A world: an ordered group of levels. It has no lock of its own: it is open as soon as one of
// its levels is.
class WorldData : public engine::DataAsset {
 public:
  ENGINE_TYPE_NAME(WorldData)
  void Visit(engine::FieldVisitor& v) override;
  // Makes this world the `world` of each of its levels.
  void OnLoaded() override;

  std::string analyticsName;
  engine::Sprite* WorldSelectImage = nullptr;
  std::vector<zk::LevelData*> LevelData;  // in order

  const std::string& AnalyticsName() const { return analyticsName; }
  // Every level is locked; a world without levels counts as locked.
  bool Locked() const;
  bool IsLocked() const { return Locked(); }
};

}  // namespace zk
