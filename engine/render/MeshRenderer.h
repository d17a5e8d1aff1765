#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {

class Texture;

// Draws a mesh (the unit quad unless given one) with its material's texture: "_MainTex", else
// "CanvasTexture", else "_CanvasTex", tinted by the material's "_Color". Scene fields:
// "sortingLayerName", "sortingOrder", "material".
// A mesh given to SetMesh is not changed afterwards (give a new one instead): the renderer keeps
// its colours, checked indices and pieces for culling across frames.
class MeshRenderer : public Renderer {
 public:
  ENGINE_TYPE_NAME(MeshRenderer)
  void Visit(FieldVisitor& v) override;

  const Mesh& mesh() const;
  void SetMesh(std::shared_ptr<const Mesh> mesh);
  // Drawn instead of the material's texture when set (skeleton renderers use this).
  std::shared_ptr<Texture> textureOverride;

  Bounds bounds() const override;
  bool CullingRect(glm::vec2& min, glm::vec2& max) const override;
  void Draw(const RenderContext& context) override;

  // Pieces of the mesh culled on their own (long track meshes are mostly off screen).
  int chunkCount() const;

 private:
  // Consecutive triangles, drawn together when visible.
  struct Chunk {
    std::size_t firstIndex = 0, indexCount = 0;    // into indices_
    std::size_t firstVertex = 0, vertexCount = 0;  // into vertexIds_
    glm::vec2 localMin{0.0f}, localMax{0.0f};
    glm::vec2 worldMin{0.0f}, worldMax{0.0f};
  };
  void BuildChunks() const;
  void UpdateWorldRects() const;

  std::shared_ptr<const Mesh> mesh_;
  mutable const Mesh* built_ = nullptr;
  mutable std::vector<int> vertexIds_;  // each chunk's vertices, in first use order
  mutable std::vector<int> indices_;    // valid triangles only, into their chunk's vertices
  mutable std::vector<Chunk> chunks_;
  mutable glm::vec2 worldMin_{0.0f}, worldMax_{0.0f};
  mutable std::uint64_t worldStamp_ = ~0ull;
  mutable bool flat_ = true;
  // Vertex colours times the tint, as bytes; redone when the tint changes.
  mutable std::vector<std::uint32_t> colours_;
  mutable Color colourTint_{-1.0f, -1.0f, -1.0f, -1.0f};
  mutable bool opaqueColours_ = false;  // every packed colour has alpha 255
  // Whether the last texture drawn is wholly opaque, for that texture and version.
  mutable const Texture* opaqueTexture_ = nullptr;
  mutable std::uint64_t opaqueVersion_ = 0;
  mutable bool textureOpaque_ = false;
};

}  // namespace engine
