#pragma once

#include <string>
#include <vector>

#include "engine/serial/DataAsset.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {
class Sprite;
}

namespace zk {

class SeasonalEventItem;

// A time-limited shop of a few catalogue items, switched on remotely.
class SeasonalEvent : public engine::DataAsset {
 public:
  ENGINE_TYPE_NAME(SeasonalEvent)
  void Visit(engine::FieldVisitor& v) override;

  std::string isEnabledRemoteKey;  // also the key recorded once the announcement was seen
  bool isEnabled = false;
  engine::Sprite* thumbnailSprite = nullptr;
  std::vector<SeasonalEventItem*> seasonalEventItems;  // in display order

  engine::Sprite* SplashSprite() const { return thumbnailSprite; }

  // The player's reset: the event is off and every item's delivered times are zero.
  void ClearAll();
};

}  // namespace zk
