#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/serial/TypeRegistry.h"
#include "engine/ui/EventHandlers.h"

namespace engine {
class Canvas;
class GameObject;
class RectTransform;
class Transform;
}  // namespace engine

namespace zk {

class Carousel;

// A carousel item's picture that a finger can pull out of the row and drop somewhere: the base
// of the helmet, part, wheel and sticker pictures. While dragged it follows the pointer on its
// canvas (moved to the top of the canvas when `bringToTop`), and the press no longer scrolls the
// carousel. All its moves run on real time.
class Draggableitem : public engine::Component,
                      public engine::IBeginDragHandler,
                      public engine::IDragHandler,
                      public engine::IEndDragHandler,
                      public engine::IPointerDownHandler,
                      public engine::IPointerUpHandler,
                      public engine::IPointerClickHandler {
 public:
  ENGINE_TYPE_NAME(Draggableitem)
  void Visit(engine::FieldVisitor& v) override;

  static constexpr float kGlideBackSeconds = 0.25f;
  static constexpr float kPopSeconds = 1.0f;
  static constexpr float kPopFrom = 0.8f;

  // The canvas to draw on while dragging; the canvas among the parents when not set.
  engine::Ref<engine::GameObject> canvasObject;
  bool bringToTop = true;
  bool resetOnDrop = false;
  engine::Ref<Carousel> carouselRef;
  engine::RectTransform* rectTransform = nullptr;
  glm::vec3 startPosition{0.0f};
  engine::Transform* defaultParent = nullptr;
  engine::Canvas* canvasCanvas = nullptr;
  bool canDrag = true;
  glm::vec3 initialScale{1.0f};

  // Back to its place in the row, at once or gliding; its size at once or popping in.
  void Reset(bool instantPos, bool instantScale = false);
  bool IsDragging() const { return dragging; }

  void OnBeginDrag(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) final;
  void OnEndDrag(engine::PointerEventData& e) override;
  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;
  void OnPointerClick(engine::PointerEventData& e) override;

  // The picture's position on the drag canvas (its local space, origin at its centre).
  glm::vec3 PositionOnCanvas() const;

 protected:
  void Awake() override;
  // The creation set-up: finds the canvas, remembers the place, the parent and the scale.
  virtual void Init();

 private:
  bool dragging = false;
  bool initialised = false;
};

}  // namespace zk
