/*
 * Moves a picture by the pointer's steps and puts it back where it came from. Init records the
 * home position, parent and scale once, and Reset restores them. OnBeginDrag raises the dragging
 * flag that OnDrag requires; OnEndDrag and Reset lower it. A subclass can give the drop a meaning
 * and call Reset itself.
 */
#include "game/workshop/Draggableitem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/Carousel.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(Draggableitem);

void Draggableitem::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "canvasObject", canvasObject);
  engine::Field(v, "bringToTop", bringToTop);
  engine::Field(v, "resetOnDrop", resetOnDrop);
  engine::Field(v, "carouselRef", carouselRef);
  engine::Field(v, "canDrag", canDrag);
}

void Draggableitem::Awake() {
  Init();
}

void Draggableitem::Init() {
  // Awake, OnBeginDrag and Reset all come through here. A second run during a drag would record
  // the canvas as the parent and the dragged place as home.
  if (initialised) return;
  initialised = true;
  rectTransform = dynamic_cast<engine::RectTransform*>(transform());
  if (!canvasObject) {
    // The outermost canvas: a nested canvas would clip or scale the picture while it travels.
    engine::Canvas* found = GetComponentInParent<engine::Canvas>();
    for (engine::Transform* t = transform(); t != nullptr; t = t->parent())
      if (auto* c = t->gameObject()->GetComponent<engine::Canvas>()) found = c;
    if (found != nullptr) canvasObject = found->gameObject();
  }
  if (canvasObject) canvasCanvas = canvasObject->GetComponent<engine::Canvas>();
  if (rectTransform != nullptr) {
    const glm::vec2 anchored = rectTransform->anchoredPosition();
    startPosition = {anchored.x, anchored.y, 0.0f};
  } else {
    startPosition = transform()->localPosition();
    startPosition.z = 0.0f;
  }
  defaultParent = transform()->parent();
  initialScale = transform()->localScale();
}

void Draggableitem::OnBeginDrag(engine::PointerEventData& /*e*/) {
  Init();
  if (!canDrag) return;
  dragging = true;
  if (!bringToTop) return;
  // A glide home or a pop still running from the last Reset would pull against the pointer.
  engine::Tweens::Kill(transform());
  if (canvasObject) transform()->SetParent(canvasObject->transform(), true);
  if (carouselRef) carouselRef->SetScrollOnCarousel(false);
}

void Draggableitem::OnDrag(engine::PointerEventData& e) {
  if (!canDrag || !dragging) return;
  // Divides the pointer's delta by the canvas scale so the picture keeps pace with the finger: at
  // a factor of 2, a delta of 10 moves it 5 units. A factor of zero or less counts as 1.
  const float scale = canvasCanvas != nullptr ? canvasCanvas->scaleFactor() : 1.0f;
  const glm::vec2 step = e.delta / (scale > 0.0f ? scale : 1.0f);
  if (rectTransform != nullptr) {
    rectTransform->SetAnchoredPosition(rectTransform->anchoredPosition() + step);
  } else {
    transform()->SetLocalPosition(transform()->localPosition() + glm::vec3(step, 0.0f));
  }
}

void Draggableitem::OnEndDrag(engine::PointerEventData& /*e*/) {
  if (canDrag && resetOnDrop) Reset(true);
  dragging = false;
}

void Draggableitem::OnPointerDown(engine::PointerEventData& /*e*/) {}
void Draggableitem::OnPointerUp(engine::PointerEventData& /*e*/) {}
void Draggableitem::OnPointerClick(engine::PointerEventData& /*e*/) {}

glm::vec3 Draggableitem::PositionOnCanvas() const {
  if (canvasObject) {
    const glm::vec3 world = transform()->position();
    return canvasObject->transform()->InverseTransformPoint(world);
  }
  return transform()->localPosition();
}

void Draggableitem::Reset(bool instantPos, bool instantScale) {
  // Reset may be the first call to reach this object, and the home values have to be recorded
  // before they are used.
  Init();
  engine::Tweens::Kill(transform());
  dragging = false;
  // The parent comes back before the position is set, because startPosition was measured under
  // defaultParent.
  if (bringToTop && defaultParent != nullptr && transform()->parent() != defaultParent)
    transform()->SetParent(defaultParent, true);
  if (rectTransform != nullptr) {
    const glm::vec2 target{startPosition.x, startPosition.y};
    if (instantPos) {
      rectTransform->SetAnchoredPosition(target);
    } else {
      engine::Tweens::AnchorPos(rectTransform, target, kGlideBackSeconds).SetUnscaled();
    }
  } else if (instantPos) {
    transform()->SetLocalPosition(startPosition);
  } else {
    engine::Tweens::LocalMove(transform(), startPosition, kGlideBackSeconds).SetUnscaled();
  }
  if (instantScale) {
    transform()->SetLocalScale(initialScale);
  } else {
    // The size drops to 80% first and then springs back: an initial scale of 1 starts at 0.8 and
    // takes one second to settle.
    transform()->SetLocalScale(initialScale * kPopFrom);
    engine::Tweens::Scale(transform(), initialScale, kPopSeconds)
        .SetEase(engine::Ease::OutElastic)
        .SetUnscaled();
  }
}

}  // namespace zk
