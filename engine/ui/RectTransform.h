#pragma once

#include <array>
#include <optional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Transform.h"
#include "engine/serial/TypeRegistry.h"
#include "engine/ui/Rect.h"

namespace engine {

class Camera;
class GameObject;

// A UI rectangle placed relative to its parent rectangle: anchors (fractions of the parent),
// pivot (fraction of itself), anchored position (pivot offset from the anchor point) and size
// delta (size beyond the anchors' span). Moving the transform directly (tweens) keeps the
// anchored position in step. In scene files: "transform": {"type": "RectTransform",
// "anchorMin", "anchorMax", "pivot", "anchoredPosition", "sizeDelta", "scale", "rotation"}.
class RectTransform : public Transform {
 public:
  ENGINE_TYPE_NAME(RectTransform)
  void Visit(FieldVisitor& v) override;

  // The object's rectangle transform, swapping a plain transform for one when needed.
  static RectTransform* Ensure(GameObject* go);

  glm::vec2 anchorMin() const { return anchorMin_; }
  glm::vec2 anchorMax() const { return anchorMax_; }
  glm::vec2 pivot() const { return pivot_; }
  glm::vec2 anchoredPosition() const { return anchored_; }
  glm::vec2 sizeDelta() const { return sizeDelta_; }
  void SetAnchorMin(glm::vec2 v);
  void SetAnchorMax(glm::vec2 v);
  void SetPivot(glm::vec2 v);
  void SetAnchoredPosition(glm::vec2 v);
  void SetSizeDelta(glm::vec2 v);
  // Sets the size along one axis (0 = x, 1 = y) whatever the anchors.
  void SetSizeWithCurrentAnchors(int axis, float size);

  // The rectangle in local space (the pivot at the origin).
  Rect rect() const;
  glm::vec2 size() const;
  // Corners in world space: bottom-left, top-left, top-right, bottom-right.
  std::array<glm::vec3, 4> GetWorldCorners() const;

  // Local point of the rectangle under a screen point; `camera` null for overlay canvases.
  // Empty when the view ray runs parallel to the rectangle.
  static std::optional<glm::vec2> ScreenPointToLocalPointInRectangle(const RectTransform& rt,
                                                                     glm::vec2 screen,
                                                                     const Camera* camera);
  static std::optional<glm::vec3> ScreenPointToWorldPointInRectangle(const RectTransform& rt,
                                                                     glm::vec2 screen,
                                                                     const Camera* camera);
  static bool RectangleContainsScreenPoint(const RectTransform& rt, glm::vec2 screen,
                                           const Camera* camera);

 protected:
  void OnTransformChanged() override;

 private:
  glm::vec2 ParentSize() const;
  glm::vec2 AnchorReference() const;
  // Puts the local position where the anchored position says, then lays out the children.
  void Apply();

  glm::vec2 anchorMin_{0.5f, 0.5f};
  glm::vec2 anchorMax_{0.5f, 0.5f};
  glm::vec2 pivot_{0.5f, 0.5f};
  glm::vec2 anchored_{0.0f};
  glm::vec2 sizeDelta_{100.0f, 100.0f};
  glm::vec2 lastLocal_{0.0f};  // the local position the anchored position was last put at
  bool applying_ = false;
};

}  // namespace engine
