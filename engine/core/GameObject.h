/*
 * Ties a transform, components, tag, layer and active flag into one object and supplies the typed
 * component lookups. Lookups use dynamic_cast, so asking for a base class also finds derived
 * components, and they pass over those waiting to be destroyed. Subtree searches build on
 * ForEachInTree, upward ones on parentObject. The Component templates at the end forward to the
 * owner and stand here because they need the complete GameObject type.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class Transform;
class Scene;

// A named object in a scene with a transform and components.
class GameObject : public Object {
 public:
  // Creates an active object at the root of the active scene (or under `parent`).
  static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
  static GameObject* CreateIn(Scene* scene, std::string name = "GameObject");

  ~GameObject() override;

  // Set from construction on, but ReplaceTransform changes it, so do not keep the pointer across
  // that call.
  Transform* transform() const { return transform_; }
  Scene* scene() const { return scene_; }

  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  // Just stores the number; no system is notified.
  void SetLayer(int layer) { layer_ = layer; }

  // The object's own flag, which can be true while an inactive ancestor keeps it inactive in the
  // hierarchy.
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void SetActive(bool value);

  template <class T, class... A>
  T* AddComponent(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    // Keeps the typed pointer, because the next call moves ownership away and returns the base
    // type.
    T* raw = c.get();
    AddComponent(std::move(c));
    return raw;
  }
  // Takes ownership; the component must not be null.
  Component* AddComponent(std::unique_ptr<Component> component);

  // Returns the first match in slot order, so the transform is tested before the rest. Null when
  // nothing matches.
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyPending()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyPending()) out.push_back(t);
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  // Adding a component can reallocate this list, so do not add any while iterating over it.
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // The first active object with that name in the loaded scenes (search order of the scenes).
  static GameObject* Find(std::string_view name);
  // Considers active objects and gives null when none has the tag.
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

  // Pre-order walk of this object and its descendants (skipping inactive ones unless asked).
  void ForEachInTree(bool includeInactive, const std::function<void(const GameObject&)>& f) const;

  // Replaces the transform with a subclass (a UI rectangle), keeping position and children.
  void ReplaceTransform(std::unique_ptr<Transform> transform);

 private:
  friend class Lifecycle;
  friend class Transform;
  friend class Scene;
  friend class SceneManager;
  // Private, so outside code goes through Create or CreateIn, which put the object in a scene.
  explicit GameObject(std::string name);
  void SetSceneRecursive(Scene* scene);
  GameObject* parentObject() const;

  // Points at the component in slot 0, which components_ owns.
  Transform* transform_ = nullptr;
  Scene* scene_ = nullptr;
  // Slot 0 is reserved for the transform; the destructor and ReplaceTransform rely on that.
  std::vector<std::unique_ptr<Component>> components_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
};

}  // namespace engine

namespace engine {

// Tests this object before its descendants. Unless inactive ones are included, an object whose own
// flag is off yields null even if it has the component.
template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  T* found = nullptr;
  ForEachInTree(includeInactive, [&](const GameObject& go) {
    // The walk goes on after a match, but the lookups are skipped.
    if (!found) found = go.GetComponent<T>();
  });
  return found;
}

// Results follow the pre-order walk, and slot order within one object.
template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  ForEachInTree(includeInactive, [&](const GameObject& go) {
    for (T* t : go.GetComponents<T>()) out.push_back(t);
  });
  return out;
}

// Starts with this object and climbs to the root. Activity is not checked, so components on
// inactive ancestors are found too.
template <class T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* go = this; go != nullptr; go = go->parentObject())
    if (T* found = go->GetComponent<T>()) return found;
  return nullptr;
}

// Needs an attached component, like the other forwarders below.
template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
  return gameObject_->GetComponentInParent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
  return gameObject_->GetComponents<T>();
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return gameObject_->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace engine
