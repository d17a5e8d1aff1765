#pragma once

#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/serial/DataAsset.h"
#include "engine/serial/TypeRegistry.h"
#include "game/results/CupDifficulty.h"

namespace engine {
class Sprite;
}

namespace zk {

class LevelData;

// One cup, as authored. Its identity is `cupName`: the key of its statistics and of the saved
// list of unlocked cups. Only `isLocked` changes at run time.
class CupData : public engine::DataAsset {
 public:
  ENGINE_TYPE_NAME(CupData)
  void Visit(engine::FieldVisitor& v) override;

  std::string cupName;
  std::string analyticsName;
  zk::CupDifficulty difficulty = zk::CupDifficulty::easy;  // a label: cup races run at Hard
  std::vector<zk::LevelData*> levels;                      // in racing order
  bool isLocked = false;
  engine::Sprite* cupSprite = nullptr;
  engine::Color panelOutlineColour = engine::Color::white();
  engine::Color panelColour1 = engine::Color::white();
  engine::Color panelColour2 = engine::Color::white();

  const std::string& CupName() const { return cupName; }
  const std::string& AnalyticsName() const { return analyticsName; }
  zk::CupDifficulty Difficulty() const { return difficulty; }
  const std::vector<zk::LevelData*>& Levels() const { return levels; }
  int LevelCount() const { return static_cast<int>(levels.size()); }
  bool IsLocked() const { return isLocked; }
  engine::Sprite* CupSprite() const { return cupSprite; }
};

}  // namespace zk
