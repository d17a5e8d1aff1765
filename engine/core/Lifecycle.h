#pragma once

#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class Component;
class GameObject;

// The engine's bookkeeping of which components are awake, enabled and started, and of what is
// waiting to be destroyed. Game code does not call this directly.
class Lifecycle {
 public:
  // While suspended (building a scene or template), new components wait for ActivateTree.
  static void Suspend();
  static void Resume();
  static bool suspended();

  static void OnComponentAdded(Component* c);
  static void ActivateTree(GameObject* root);
  static void DeactivateTree(GameObject* root);
  static void OnEnabledChanged(Component* c);

  static void RunPendingStarts();
  static void DispatchFixedUpdate();
  static void DispatchUpdate();
  static void DispatchLateUpdate();
  static void DispatchApplicationPause(bool paused);
  static void DispatchApplicationQuit();

  static void QueueDestroy(Object* object, float delay);
  static void DestroyNow(Object* object);
  static void ProcessDestroys();
  static std::size_t activeCount();
  static void Reset();

 private:
  static void Enable(Component* c);
  static void Disable(Component* c);
  static void ActivateComponent(Component* c);
  static void DestroyGameObjectNow(GameObject* go);
  static void DestroyComponentNow(Component* c);
  // `startedOnly`: frame callbacks wait for Start; application notices reach every enabled one.
  template <class F>
  static void Dispatch(F&& call, bool startedOnly = true);
  static void Compact();
};

// Holds component start-up back while a tree of objects is being built.
struct LifecycleSuspend {
  LifecycleSuspend() { Lifecycle::Suspend(); }
  ~LifecycleSuspend() { Lifecycle::Resume(); }
  LifecycleSuspend(const LifecycleSuspend&) = delete;
  LifecycleSuspend& operator=(const LifecycleSuspend&) = delete;
};

}  // namespace engine
