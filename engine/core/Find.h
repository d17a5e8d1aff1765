#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneManager.h"

namespace engine {

// Every component of type T in the loaded scenes, in the scene manager's search order.
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  std::vector<T*> out;
  SceneManager::ForEachComponent(includeInactive, [&](Component* c) {
    if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
  });
  return out;
}

template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  auto all = FindObjectsOfType<T>(includeInactive);
  return all.empty() ? nullptr : all.front();
}

}  // namespace engine
