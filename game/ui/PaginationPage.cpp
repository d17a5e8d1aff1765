/*
 * Passes a click on one dot to the Pagination that owns it, which works out the index.
 */
#include "game/ui/PaginationPage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/Image.h"
#include "game/ui/Pagination.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(PaginationPage);

void PaginationPage::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "dot", dot);
}

void PaginationPage::Awake() {
  if (!dot) dot = gameObject()->GetComponent<engine::Image>();
  // Looks only at the direct parent. Pagination::Setup also sets this link itself, on the template
  // and on its copies.
  if (engine::Transform* parent = transform()->parent())
    pagination = parent->gameObject()->GetComponent<Pagination>();
}

void PaginationPage::OnPointerClick(engine::PointerEventData&) {
  if (pagination) pagination->OnPagePressed(this);
}

}  // namespace zk
