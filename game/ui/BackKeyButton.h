#pragma once

#include "engine/core/Component.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {
class Button;
}

namespace zk {

// Makes the desktop's back key (Escape) press this object's button. Of all such buttons that
// are active, the one enabled last wins: a dialog's "no" over its panel's close over the
// screen's own back button. The title screen has none, so Escape there does nothing.
class BackKeyButton : public engine::Component {
 public:
  ENGINE_TYPE_NAME(BackKeyButton)

  // The button Escape presses now; null when the screen has none.
  static BackKeyButton* Current();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
};

}  // namespace zk
