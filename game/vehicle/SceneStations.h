#pragma once

#include <string_view>

#include "engine/core/GameObject.h"

namespace zk {

// The live component implementing `Interface` on the scene object of that name, or nullptr.
template <class Interface>
Interface* FindSceneStation(std::string_view objectName) {
  engine::GameObject* go = engine::GameObject::Find(objectName);
  if (go == nullptr || go->IsDestroyPending()) return nullptr;
  return go->GetComponent<Interface>();
}

}  // namespace zk
