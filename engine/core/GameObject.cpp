/*
 * Builds game objects, links them into the scene tree and switches their activity. Ownership runs
 * downwards: a scene holds its roots, a transform holds its child objects, and an object holds its
 * components with the transform in slot 0. Pointers back up to parent, scene or object own
 * nothing. Activity changes and added components are reported to Lifecycle, while searches walk
 * the tree from the scene roots.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Lifecycle.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"

namespace engine {

// The transform is installed by hand rather than through AddComponent, so Lifecycle is not told of
// it here.
GameObject::GameObject(std::string name) {
  SetName(std::move(name));
  auto t = std::make_unique<Transform>();
  transform_ = t.get();
  t->gameObject_ = this;
  components_.push_back(std::move(t));
}

GameObject::~GameObject() {
  // Children first (they live in the transform), then the other components.
  transform_->children_.clear();
  while (components_.size() > 1) components_.pop_back();
  // The transform goes last, as the destructors of other components may still reach for it.
  components_.clear();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
  // A parent decides the scene, even when another one is active. With neither a parent nor an
  // active scene, one is created.
  Scene* scene = parent ? parent->gameObject()->scene() : SceneManager::GetActiveScene();
  if (scene == nullptr) scene = SceneManager::CreateScene("Untitled");
  GameObject* go = CreateIn(scene, std::move(name));
  if (parent) go->transform()->SetParent(parent, false);
  return go;
}

// The scene must not be null, as it takes ownership; callers get a plain pointer.
GameObject* GameObject::CreateIn(Scene* scene, std::string name) {
  std::unique_ptr<GameObject> owned(new GameObject(std::move(name)));
  GameObject* go = owned.get();
  go->scene_ = scene;
  scene->roots_.push_back(std::move(owned));
  return go;
}

// Walks up to the root on each call, so the cost grows with depth.
bool GameObject::activeInHierarchy() const {
  for (const Transform* t = transform_; t != nullptr; t = t->parent())
    if (!t->gameObject()->activeSelf_) return false;
  return true;
}

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  const bool parentActive =
      transform_->parent() == nullptr || transform_->parent()->gameObject()->activeInHierarchy();
  activeSelf_ = value;
  // Under an inactive parent the object is inactive either way, so just the flag changes. The same
  // holds while Lifecycle is suspended.
  if (!parentActive || Lifecycle::suspended()) return;
  if (value) {
    Lifecycle::ActivateTree(this);
  } else {
    Lifecycle::DeactivateTree(this);
  }
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  raw->gameObject_ = this;
  components_.push_back(std::move(component));
  // Comes last, so that callbacks find the component owned and linked to its object.
  Lifecycle::OnComponentAdded(raw);
  return raw;
}

// An inactive object cuts off its whole subtree, but ancestors above the starting object are not
// checked. The callback must not add or remove entries in a child list being walked.
void GameObject::ForEachInTree(bool includeInactive,
                               const std::function<void(const GameObject&)>& f) const {
  if (!includeInactive && !activeSelf_) return;
  f(*this);
  for (auto& child : transform_->children_) child->ForEachInTree(includeInactive, f);
}

GameObject* GameObject::parentObject() const {
  return transform_->parent() ? transform_->parent()->gameObject() : nullptr;
}

// Each object stores its own scene pointer, so the whole subtree has to be updated.
void GameObject::SetSceneRecursive(Scene* scene) {
  scene_ = scene;
  for (auto& child : transform_->children_) child->SetSceneRecursive(scene);
}

GameObject* GameObject::Find(std::string_view name) {
  GameObject* found = nullptr;
  SceneManager::ForEachRoot([&](GameObject* root) {
    // The walk cannot be stopped from a callback; once there is a match, the remaining roots
    // return at once.
    if (found) return;
    root->ForEachInTree(false, [&](const GameObject& go) {
      if (!found && go.name() == name) found = const_cast<GameObject*>(&go);
    });
  });
  return found;
}

// Collects all matches before taking the first, so it costs a full search.
GameObject* GameObject::FindWithTag(std::string_view tag) {
  auto all = FindGameObjectsWithTag(tag);
  return all.empty() ? nullptr : all.front();
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  SceneManager::ForEachRoot([&](GameObject* root) {
    root->ForEachInTree(false, [&](const GameObject& go) {
      if (go.tag() == tag) out.push_back(const_cast<GameObject*>(&go));
    });
  });
  return out;
}

void GameObject::ReplaceTransform(std::unique_ptr<Transform> replacement) {
  Transform* old = transform_;
  replacement->gameObject_ = this;
  replacement->TakeOver(*old);
  // Children point at their parent transform: repoint them.
  for (auto& child : replacement->children_) child->transform_->parent_ = replacement.get();
  // The parent's child list holds game objects, not transforms, so it needs no change.
  Transform* parent = old->parent_;
  replacement->parent_ = parent;
  transform_ = replacement.get();
  // Destroys the old transform: everything needed from it must be read before this line, and
  // pointers to it become invalid.
  components_[0] = std::move(replacement);
  transform_->MarkDirty();
}

}  // namespace engine
