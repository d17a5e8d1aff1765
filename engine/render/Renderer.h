#pragma once

#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace engine {

class RenderDevice;
struct RenderContext;

// Base of everything a camera draws. Cameras draw renderers back to front by sorting layer,
// then `sortingOrder`, then scene order.
class Renderer : public Component {
 public:
  ~Renderer() override;
  void Visit(FieldVisitor& v) override;

  std::string sortingLayerName = "Default";
  int sortingOrder = 0;

  int sortingLayerValue() const;
  // The material shared with other renderers (the built-in sprite material when none is set).
  Material* sharedMaterial() const;
  void SetSharedMaterial(Material* material);
  // This renderer's own copy of its material, made on first use; changes to it touch no other
  // renderer. Setting a shared material drops the copy.
  Material* material();
  // The material drawn with: the own copy when there is one.
  const Material* drawMaterial() const;

  struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};
  };
  virtual Bounds bounds() const { return {}; }
  // The world rectangle (x, y) this renderer may draw into this frame, for culling against a
  // camera's view; false when it cannot tell (then it is always drawn).
  virtual bool CullingRect(glm::vec2& /*min*/, glm::vec2& /*max*/) const { return false; }

  // Called before the camera pass that draws this renderer (may draw off screen).
  virtual void Prepare(RenderDevice& /*device*/) {}
  // Loads what drawing will need (pictures and what is worked out from them) the first time the
  // render system finds this renderer, even out of view, so the frame it comes into view reads
  // no file and makes nothing.
  void PreloadOnce(RenderDevice& device) {
    if (preloaded_) return;
    preloaded_ = true;
    Preload(device);
  }
  virtual void Draw(const RenderContext& context) = 0;

 protected:
  virtual void Preload(RenderDevice& /*device*/) {}
  Material* shared_ = nullptr;
  std::unique_ptr<Material> instance_;
  bool preloaded_ = false;
};

}  // namespace engine
