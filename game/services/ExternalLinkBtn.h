#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {
class Button;
}

namespace zk {

// Opens a configured address through the web view manager (its gate and scheme rules apply).
class ExternalLinkBtn : public engine::Component {
 public:
  ENGINE_TYPE_NAME(ExternalLinkBtn)
  void Visit(engine::FieldVisitor& v) override;
  std::string URLToNavigate;
  void Open();

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Button* button = nullptr;
};

}  // namespace zk
