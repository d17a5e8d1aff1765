#pragma once

#include "engine/core/Component.h"
#include "engine/serial/TypeRegistry.h"
#include "game/services/AdLocation.h"

namespace zk {

// A button of the ads showcase scene: each tap asks for the offer of its place, as the
// workshop and the results screen do.
class AdShowcaseButton : public engine::Component {
 public:
  ENGINE_TYPE_NAME(AdShowcaseButton)
  void Visit(engine::FieldVisitor& v) override;

  AdLocation adLocation = AdLocation::Make;
  int asked = 0;
  int continued = 0;

 protected:
  void Start() override;

 private:
  void Ask();
};

}  // namespace zk
