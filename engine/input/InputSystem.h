#pragma once

#include "engine/core/Application.h"
#include "engine/core/EngineSystem.h"

namespace engine {

// First thing each frame: advances touch phases, reads the platform's pointer events (when a
// window is open) and the injector's scripted ones into Input.
class InputSystem : public EngineSystem {
 public:
  explicit InputSystem(const ApplicationOptions& options);
  ~InputSystem() override;
  int order() const override { return -100; }
  void BeginFrame() override;
};

}  // namespace engine
