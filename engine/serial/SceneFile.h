#pragma once

#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/serial/LoadError.h"

namespace engine {

class GameObject;
class Template;
class Transform;

// Reads scene files (<scenesDir>/<name>.json) for the scene manager.
class SceneFileLoader : public SceneLoader {
 public:
  explicit SceneFileLoader(std::string scenesDir) : dir_(std::move(scenesDir)) {}
  std::shared_ptr<void> Prepare(const std::string& sceneName, std::string& error) override;
  bool Build(Scene& scene, const std::shared_ptr<void>& prepared, std::string& error) override;

 private:
  std::string dir_;
};

// Builds the objects of scene-file text into a scene (tests and tools use this directly).
// Returns the problems found; the objects that could be built stay.
LoadErrors BuildSceneFromText(Scene& scene, const std::string& text, const std::string& file);

// A fresh copy of a template under `parent` (or at the root of the active scene).
GameObject* Instantiate(const Template* original, Transform* parent = nullptr);
GameObject* Instantiate(const Template* original, const glm::vec3& position,
                        const glm::quat& rotation, Transform* parent = nullptr);
// A deep copy of a live object with its whole subtree; references inside the subtree point at
// the copies, references to anything else are kept.
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject* original, const glm::vec3& position,
                        const glm::quat& rotation, Transform* parent = nullptr);

// Copies a component's object and returns the same component on the copy.
template <class T>
T* Instantiate(const T* original,
               Transform* parent = nullptr) requires(!std::is_same_v<T, GameObject> &&
                                                     !std::is_same_v<T, Template>) {
  GameObject* copy = Instantiate(original->gameObject(), parent);
  return copy ? copy->template GetComponent<T>() : nullptr;
}

// Instantiates a template and returns the component of that type on its root.
template <class T>
T* InstantiateAs(const Template* original, Transform* parent = nullptr) {
  GameObject* copy = Instantiate(original, parent);
  return copy ? copy->template GetComponent<T>() : nullptr;
}

}  // namespace engine
