#pragma once

namespace zk {

class WheelData;

// What a wheel slot tells the workshop's wheel station (on the scene object "WheelStation")
// when the player fits a wheel there.
class IWheelStation {
 public:
  virtual ~IWheelStation() = default;
  virtual void SetWheel(WheelData* wheelItem, bool isFrontWheel) = 0;
};

}  // namespace zk
