#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

// Sends pointer events to the handlers on objects.
class ExecuteEvents {
 public:
  // Calls `f` on every enabled component of `go` implementing H; true when there was one.
  template <class H, class F>
  static bool Execute(GameObject* go, F&& f) {
    if (!go || !go->activeInHierarchy()) return false;
    bool any = false;
    for (auto& c : go->components()) {
      if (c->IsDestroyPending() || !c->enabled()) continue;
      if (auto* h = dynamic_cast<H*>(c.get())) {
        f(*h);
        any = true;
      }
    }
    return any;
  }
  // The nearest object from `go` up to the root with an enabled H handler.
  template <class H>
  static GameObject* GetEventHandler(GameObject* go) {
    for (GameObject* o = go; o;
         o = o->transform()->parent() ? o->transform()->parent()->gameObject() : nullptr)
      if (CanHandle<H>(o)) return o;
    return nullptr;
  }
  // Sends to the nearest handler up the hierarchy; returns the object that took it.
  template <class H, class F>
  static GameObject* ExecuteHierarchy(GameObject* go, F&& f) {
    GameObject* target = GetEventHandler<H>(go);
    if (target) Execute<H>(target, f);
    return target;
  }
  template <class H>
  static bool CanHandle(GameObject* go) {
    if (!go || !go->activeInHierarchy()) return false;
    for (auto& c : go->components())
      if (!c->IsDestroyPending() && c->enabled() && dynamic_cast<H*>(c.get())) return true;
    return false;
  }
};

}  // namespace engine
