#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {
class Button;
}

namespace zk {

// Opens the link `linkId` of the player's language (the offline copy for legal pages offline).
class ExternalLinkLocalisedBtn : public engine::Component {
 public:
  ENGINE_TYPE_NAME(ExternalLinkLocalisedBtn)
  void Visit(engine::FieldVisitor& v) override;
  std::string linkId;
  void Open();

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Button* button = nullptr;
};

}  // namespace zk
