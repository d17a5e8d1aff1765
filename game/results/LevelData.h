#pragma once

#include <string>
#include <vector>

#include "engine/serial/DataAsset.h"
#include "engine/serial/TypeRegistry.h"
#include "game/results/LevelType.h"

namespace zk {

class WorldData;

// One level (track). Its asset name is its key: statistics and the saved unlock list use it.
class LevelData : public engine::DataAsset {
 public:
  ENGINE_TYPE_NAME(LevelData)
  void Visit(engine::FieldVisitor& v) override;

  std::string levelName;      // localisation key of the title
  std::string analyticsName;  // name reported to analytics
  bool isLocked = false;      // cannot be raced as a single race
  zk::LevelType levelType = zk::LevelType::Normal;
  // The track template's name, loaded by the scene flow before the race and released after.
  std::string assetTemplate;
  // Set by the world that lists the level, when the world is loaded.
  WorldData* world = nullptr;

  const std::string& LevelName() const { return levelName; }
  const std::string& AnalyticsName() const { return analyticsName; }
  bool IsLocked() const { return isLocked; }
  zk::LevelType LevelType() const { return levelType; }
  const std::string& AssetKey() const { return name(); }
  // Adds the large assets this level needs before its race to `references`.
  void AppendAssetReferences(std::vector<std::string>& references) const;
};

}  // namespace zk
