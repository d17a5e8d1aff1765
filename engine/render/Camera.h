#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/render/Ray.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {

class RenderTexture;

enum class CameraClearFlags { SolidColor = 0, Nothing = 1 };

// An orthographic camera looking along its forward axis (+z unrotated), `orthographicSize`
// world units from the centre to the top of its view. Screen points are in pixels with the
// origin at the bottom-left corner and y up; z of a screen point is the distance in front of
// the camera. Scene fields: "orthographicSize", "depth", "backgroundColor", "clearFlags"
// (0 solid colour, 1 nothing), "cullingMask" (bits of object layers), "cullingLayers" (layer
// names; replaces the mask when given), "nearClipPlane", "farClipPlane".
class Camera : public Component {
 public:
  ENGINE_TYPE_NAME(Camera)
  void Visit(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

  // The first enabled camera tagged "MainCamera", or nullptr.
  static Camera* main();
  // Enabled cameras, in the order they were enabled.
  static const std::vector<Camera*>& allCameras();

  float orthographicSize = 5.0f;
  float depth = 0.0f;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  std::uint32_t cullingMask = 0xffffffffu;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;

  const std::shared_ptr<RenderTexture>& targetTexture() const { return target_; }
  void SetTargetTexture(std::shared_ptr<RenderTexture> target) { target_ = std::move(target); }

  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;

  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
  glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
  Ray ScreenPointToRay(const glm::vec3& screen) const;
  // World space to the pixels of the camera's target, y down (what renderers draw with).
  glm::mat4 WorldToTargetPixels() const;
  bool Sees(int layer) const { return (cullingMask >> (layer & 31)) & 1u; }

  // Draws this camera's view now (into its target texture or the screen).
  void Render();

 private:
  std::shared_ptr<RenderTexture> target_;
};

}  // namespace engine
