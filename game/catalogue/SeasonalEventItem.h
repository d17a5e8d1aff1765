#pragma once

#include <cstdint>
#include <string>

#include "engine/serial/DataAsset.h"
#include "engine/serial/TypeRegistry.h"

namespace zk {

class BuyableItem;

// One item of a seasonal event's shop, on sale between two remotely delivered times.
class SeasonalEventItem : public engine::DataAsset {
 public:
  ENGINE_TYPE_NAME(SeasonalEventItem)
  void Visit(engine::FieldVisitor& v) override;

  std::string id;  // recorded when the player has looked at it
  BuyableItem* item = nullptr;
  std::string startTimeRemoteKey;
  std::string endTimeRemoteKey;
  std::int64_t startTimestamp = 0;  // Unix seconds as last delivered
  std::int64_t endTimestamp = 0;
};

}  // namespace zk
