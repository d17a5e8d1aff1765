/*
 * Shows the shape built by a SplineShape on the same object by copying its two meshes into
 * renderers on child objects. Start runs Refresh, which finds or creates the children, then gives
 * each its mesh, material settings and sorting values. The meshes are copies, so later changes to
 * the shape or to the colours here appear only after another Refresh.
 */
#include "engine/spline/SplineShapeRenderer.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/spline/SplineShape.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(SplineShapeRenderer);

namespace {
// Flips v on the way, so 0.25 becomes 0.75, and narrows the unsigned indices to the int type Mesh
// uses.
std::shared_ptr<Mesh> ToMesh(const ShapeMesh& m) {
  auto mesh = std::make_shared<Mesh>();
  mesh->vertices = m.vertices;
  mesh->uv.reserve(m.uvs.size());
  // Pictures have v = 0 at their top; the shape's coordinates grow upwards.
  for (const glm::vec2& uv : m.uvs) mesh->uv.emplace_back(uv.x, 1.0f - uv.y);
  mesh->triangles.reserve(m.indices.size());
  for (std::uint32_t i : m.indices) mesh->triangles.push_back(static_cast<int>(i));
  return mesh;
}

void Dress(MeshRenderer* r, const ShapeMesh& m, const std::string& texture, const Color& color) {
  r->SetMesh(ToMesh(m));
  Material* mat = r->material();
  mat->SetShader(Shader::Unlit);
  mat->SetColor("_Color", color);
  if (!texture.empty())
    if (auto tex = TextureCache::Get(texture)) mat->SetTexture("_MainTex", tex);
}
}  // namespace

void SplineShapeRenderer::Visit(FieldVisitor& v) {
  Field(v, "fillColor", fillColor);
  Field(v, "edgeColor", edgeColor);
  Field(v, "sortingLayerName", sortingLayerName);
  Field(v, "sortingOrder", sortingOrder);
}

void SplineShapeRenderer::Start() {
  Refresh();
}

// Fills the caller's slot on first use and returns the same renderer afterwards, so repeated
// refreshes add no children. The object's layer is copied only at creation.
MeshRenderer* SplineShapeRenderer::Part(const char* name, Ref<MeshRenderer>& slot) {
  if (slot) return slot.get();
  GameObject* go = GameObject::Create(name, transform());
  go->SetLayer(gameObject()->layer());
  slot = go->AddComponent<MeshRenderer>();
  return slot.get();
}

void SplineShapeRenderer::Refresh() {
  const SplineShape* shape = GetComponent<SplineShape>();
  // Leaving before Part means an object without a shape gets no children.
  if (shape == nullptr) return;
  MeshRenderer* fill = Part("Fill", fill_);
  MeshRenderer* edge = Part("Edge", edge_);
  Dress(fill, shape->fillMesh(), shape->fillTexture, fillColor);
  Dress(edge, shape->edgeMesh(), shape->edgeTexture, edgeColor);
  fill->sortingLayerName = sortingLayerName;
  edge->sortingLayerName = sortingLayerName;
  fill->sortingOrder = sortingOrder;
  edge->sortingOrder = sortingOrder + 1;
}

}  // namespace engine
