#pragma once

namespace engine {

// A module of the engine (physics, rendering, input, audio, tweens) hooked into the frame loop.
// Modules register a factory with Application::RegisterSystem; each Init makes fresh ones.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  // Lower runs first within each hook.
  virtual int order() const { return 0; }
  virtual void BeginFrame() {}                    // input
  virtual void AfterFixedUpdate(float /*dt*/) {}  // physics step and contact callbacks
  virtual void BeforeUpdate() {}                  // after the frame's fixed steps (none or more)
  virtual void AfterUpdate() {}                   // tweens, after routines
  virtual void Render() {}
  virtual void EndFrame() {}
};

}  // namespace engine
