#pragma once

#include "engine/core/Component.h"
#include "engine/serial/TypeRegistry.h"
#include "engine/ui/EventHandlers.h"

namespace engine {
class Image;
}

namespace zk {

class Pagination;

// One dot of a pagination row; a tap on it picks its item.
class PaginationPage : public engine::Component, public engine::IPointerClickHandler {
 public:
  ENGINE_TYPE_NAME(PaginationPage)
  void Visit(engine::FieldVisitor& v) override;

  engine::Image* dot = nullptr;
  Pagination* pagination = nullptr;

  void OnPointerClick(engine::PointerEventData& e) override;

 protected:
  void Awake() override;
};

}  // namespace zk
