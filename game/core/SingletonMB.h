#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "game/core/AppSession.h"

namespace zk {

// Base of every long-lived service: `T::Instance()` finds, creates, de-duplicates and pins the one
// instance of T. T derives as `class T : public SingletonMB<T>` and carries ENGINE_TYPE_NAME(T);
// its own start-up goes in OnAwake(), which runs once, after the instance is registered and
// pinned. Each T has its own registered instance and its own quitting flag.
template <class T>
class SingletonMB : public engine::Component {
 public:
  // The registered instance, found or created on demand; nothing once this service has begun
  // to quit.
  static T* Instance() {
    if (Quitting()) return nullptr;
    if (exists()) return instance_.get();

    std::vector<T*> found = engine::FindObjectsOfType<T>();
    if (found.empty()) {
      // None in the loaded scenes: a bare one on an object named after the class. Adding it runs
      // its creation step, which registers it.
      auto owned = std::make_unique<T>();
      T* created = owned.get();
      engine::GameObject* go = engine::GameObject::Create(created->TypeName());
      go->AddComponent(std::move(owned));
      // While a scene is being built the creation step waits; register it now all the same.
      if (!exists() && created->IsAlive() && !created->IsDestroyPending()) instance_ = created;
      return instance_.get();
    }
    instance_ = found.front();
    for (std::size_t i = 1; i < found.size(); ++i) engine::Destroy(found[i]);
    return instance_.get();
  }

  static void Ensure() { (void)Instance(); }

  // True while the registered instance is a live component (not destroyed, not about to be).
  static bool exists() {
    T* t = instance_.get();
    return t != nullptr && !t->IsDestroyPending();
  }

  static bool Quitting() { return quitSession_ != 0 && quitSession_ == AppSession::Current(); }

  // Overriding services should call this; the quit notice sets the flag as well.
  void OnApplicationQuit() override { MarkQuitting(); }

 protected:
  SingletonMB() = default;

  // The service's own start-up step.
  virtual void OnAwake() {}

 private:
  void Awake() final {
    T* self = static_cast<T*>(this);
    if (exists() && instance_.get() != self) {
      // A copy of a service that is already running (one placed in a later scene, say).
      engine::Destroy(gameObject());
      return;
    }
    Ensure();
    // Another copy was found first (this component is then on its way out), or quitting began.
    if (instance_.get() != self) return;
    engine::SceneManager::DontDestroyOnLoad(gameObject());
    // OnApplicationQuit reaches only started components; the quit notice reaches every one.
    // Removing first drops a stale subscription of a destroyed service that had this address,
    // which would otherwise stand in for this one.
    engine::Application::quitting.Remove(this, &SingletonMB::MarkQuitting);
    engine::Application::quitting.Add(this, &SingletonMB::MarkQuitting);
    OnAwake();
  }

  void MarkQuitting() { quitSession_ = AppSession::Current(); }

  static inline engine::Ref<T> instance_;
  static inline std::uint64_t quitSession_ = 0;
};

}  // namespace zk
