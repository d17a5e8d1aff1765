#pragma once

namespace zk {

class PartData;

// What a part slot tells the workshop's part station (on the scene object "PartStation") when
// the player fits or removes a part there.
class IPartStation {
 public:
  virtual ~IPartStation() = default;
  virtual void SetPart(PartData* partData, int slotId) = 0;
  virtual void ClearPart(int slotId) = 0;
};

}  // namespace zk
