#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {
class GameObject;
}

namespace zk {

// Shows the left-to-right or the right-to-left variant of a layout, as the current language
// reads. Scene fields: "layoutLTR", "layoutRTL" (objects of the same file).
class LayoutChooser : public engine::Component {
 public:
  ENGINE_TYPE_NAME(LayoutChooser)
  void Visit(engine::FieldVisitor& v) override;

  engine::GameObject* layoutLTR = nullptr;
  engine::GameObject* layoutRTL = nullptr;

  void Refresh(const std::string& code);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Subscribe();
  void Unsubscribe();
};

}  // namespace zk
