#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {
class Button;
}

namespace zk {

class PlayerData;

// The maker's other apps: shown only once the terms are agreed and a language is chosen; the page
// decides when to close (it posts "close").
class MoreAppsButton : public engine::Component {
 public:
  ENGINE_TYPE_NAME(MoreAppsButton)
  void Visit(engine::FieldVisitor& v) override;
  PlayerData* playerData = nullptr;
  std::string linkId;
  void Open();
  void Refresh();

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Button* button = nullptr;
};

}  // namespace zk
