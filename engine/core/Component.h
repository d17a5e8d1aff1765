#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class FieldVisitor;
class Collider2D;
struct Collision2D;

// A behaviour attached to a game object. The engine calls the virtual hooks at the moments a
// mainstream engine does: Awake and OnEnable on creation (when active), Start before the first
// Update, FixedUpdate every physics step, Update and LateUpdate every frame, OnDisable and
// OnDestroy on the way out.
class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  const std::string& name() const override;
  void SetName(std::string value) override;
  const std::string& tag() const;
  bool CompareTag(std::string_view tag) const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  bool isActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  // Runs the routine at once up to its first wait. Refused (empty handle) while the object is
  // inactive. Routines end when this component is destroyed or its object deactivated.
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(const RoutineHandle& handle);
  void StopAllCoroutines();

  // Name of the concrete type as scene files spell it.
  virtual const char* TypeName() const { return "Component"; }
  // Lists the fields that scene and template files may set.
  virtual void Visit(FieldVisitor& visitor);

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The engine's own (empty) frame callbacks note that the type has none, and the frame loop
  // then calls them no more: an override need not (and should not) call these.
  virtual void FixedUpdate() { lacks_ |= kLacksFixedUpdate; }
  virtual void Update() { lacks_ |= kLacksUpdate; }
  virtual void LateUpdate() { lacks_ |= kLacksLateUpdate; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}
  virtual void OnTriggerEnter2D(Collider2D* /*other*/) {}
  virtual void OnTriggerExit2D(Collider2D* /*other*/) {}
  virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
  virtual void OnCollisionExit2D(const Collision2D& /*collision*/) {}

  bool awakeCalled() const { return awakeCalled_; }
  bool startCalled() const { return startCalled_; }

 private:
  friend class GameObject;
  friend class Lifecycle;
  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awakeCalled_ = false;
  bool startCalled_ = false;
  bool onEnableCalled_ = false;  // between OnEnable and OnDisable
  int activeIndex_ = -1;         // slot in the per-frame dispatch list
  static constexpr std::uint8_t kLacksFixedUpdate = 1, kLacksUpdate = 2, kLacksLateUpdate = 4;
  std::uint8_t lacks_ = 0;  // frame callbacks the type does not override
};

}  // namespace engine

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
