#include "game/workshop/HelmetOnHead.h"

#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/RectTransform.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(HelmetOnHead);

void HelmetOnHead::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "character", character);
  engine::Field(v, "part", part);
  engine::Field(v, "offset", offset);
}

void HelmetOnHead::LateUpdate() {
  Follow();
}

bool HelmetOnHead::Follow() {
  if (character == nullptr || !character->valid() || character->skeleton() == nullptr) return false;
  // The picture is a child of the character, anchored at its pivot: skeleton units are UI units.
  const glm::vec2 head = character->skeleton()->PartPosition(part) + offset;
  if (auto* rt = dynamic_cast<engine::RectTransform*>(transform())) {
    rt->SetAnchoredPosition(head);
  } else {
    transform()->SetLocalPosition({head, 0.0f});
  }
  return true;
}

}  // namespace zk
