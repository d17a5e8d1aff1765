#pragma once

#include <memory>

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {

class Texture;

// Draws a mesh (the unit quad unless given one) with its material's texture: "_MainTex", else
// "CanvasTexture", else "_CanvasTex", tinted by the material's "_Color". Scene fields:
// "sortingLayerName", "sortingOrder", "material".
class MeshRenderer : public Renderer {
 public:
  ENGINE_TYPE_NAME(MeshRenderer)
  void Visit(FieldVisitor& v) override;

  const Mesh& mesh() const;
  void SetMesh(std::shared_ptr<const Mesh> mesh) { mesh_ = std::move(mesh); }
  // Drawn instead of the material's texture when set (skeleton renderers use this).
  std::shared_ptr<Texture> textureOverride;

  Bounds bounds() const override;
  void Draw(const RenderContext& context) override;

 private:
  std::shared_ptr<const Mesh> mesh_;
};

}  // namespace engine
