#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

class Camera;
class Canvas;
class Material;
class RectTransform;
class RenderDevice;
struct UIDrawContext;

// Something drawn in a UI rectangle (images, texts). `raycastTarget` makes it catch pointer
// events. Scene fields: "color", "raycastTarget", "material".
class Graphic : public Component {
 public:
  void Visit(FieldVisitor& v) override;
  void Awake() override;

  Color color = Color::white();
  bool raycastTarget = true;
  Material* material = nullptr;
  // Multiplies `color` when drawing; buttons tint their graphic through it.
  Color tint = Color::white();
  Color drawColor() const { return color * tint; }

  RectTransform* rectTransform() const;
  Canvas* canvas() const;
  // Whether a screen point falls on this graphic.
  virtual bool Raycast(glm::vec2 screen, const Camera* eventCamera) const;

  virtual void Prepare(RenderDevice& /*device*/) {}
  virtual void Draw(const UIDrawContext& context) = 0;
  // Whether everything Draw puts down lies within the rectangle, so that a rectangle off screen
  // need not be drawn. Graphics that may spill over (texts, skeletons) say no.
  virtual bool DrawsInsideRect() const { return true; }
};

}  // namespace engine
