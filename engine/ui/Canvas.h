#pragma once

#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {

class Camera;
class RectTransform;
class RenderDevice;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };
enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

// The root of a UI tree. Screen-space canvases fill the screen: overlay ones are drawn over
// every camera, camera ones in the plane `planeDistance` in front of `worldCamera` (so their
// rectangles have world positions the game can use). With ScaleWithScreenSize the canvas is
// `referenceResolution` units big, blending the width and height ratios by
// `matchWidthOrHeight` (0 width, 1 height). Higher `sortingOrder` draws later (on top).
// Scene fields: "renderMode", "worldCamera", "planeDistance", "sortingOrder", "uiScaleMode",
// "referenceResolution", "matchWidthOrHeight", "scaleFactor".
class Canvas : public Component {
 public:
  ENGINE_TYPE_NAME(Canvas)
  void Visit(FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  Camera* worldCamera = nullptr;
  float planeDistance = 100.0f;
  int sortingOrder = 0;
  ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
  glm::vec2 referenceResolution{800.0f, 600.0f};
  float matchWidthOrHeight = 0.0f;

  // Screen pixels per canvas unit.
  float scaleFactor() const;
  void SetScaleFactor(float f) { constantScale_ = f; }
  RectTransform* rectTransform() const;
  bool isRootCanvas() const;
  // The camera a screen point goes through for this canvas (nullptr: overlay).
  const Camera* eventCamera() const;
  // World space to screen pixels (y down).
  glm::mat4 WorldToPixels() const;
  // Fits the root rectangle to the screen; the UI system calls this each frame.
  void UpdateRoot();

  // Enabled root canvases in drawing order (back to front), into `out` (cleared first).
  static void SortedRootCanvases(std::vector<Canvas*>& out);
  static const std::vector<Canvas*>& allCanvases();

 private:
  float constantScale_ = 1.0f;
};

}  // namespace engine
