#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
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

  // The instants the shop compares with the clock: the delivered times, or the authored ones
  // until a delivery. The player's reset zeroes the timestamps but leaves these.
  std::chrono::sys_seconds StartTime() const {
    return startTime.value_or(std::chrono::sys_seconds(std::chrono::seconds(startTimestamp)));
  }
  std::chrono::sys_seconds EndTime() const {
    return endTime.value_or(std::chrono::sys_seconds(std::chrono::seconds(endTimestamp)));
  }
  void SetStart(std::int64_t unixSeconds) {
    startTimestamp = unixSeconds;
    startTime = std::chrono::sys_seconds(std::chrono::seconds(unixSeconds));
  }
  void SetEnd(std::int64_t unixSeconds) {
    endTimestamp = unixSeconds;
    endTime = std::chrono::sys_seconds(std::chrono::seconds(unixSeconds));
  }

 private:
  std::optional<std::chrono::sys_seconds> startTime;
  std::optional<std::chrono::sys_seconds> endTime;
};

}  // namespace zk
