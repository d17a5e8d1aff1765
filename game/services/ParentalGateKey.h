#pragma once

#include "engine/core/Component.h"
#include "engine/serial/TypeRegistry.h"

namespace zk {

class ParentalGatePanel;

// One key of the parental gate's keypad.
class ParentalGateKey : public engine::Component {
 public:
  ENGINE_TYPE_NAME(ParentalGateKey)
  int digit = 0;
  ParentalGatePanel* gate = nullptr;
  void Press();
};

}  // namespace zk
