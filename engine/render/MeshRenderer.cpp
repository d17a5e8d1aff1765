#include "engine/render/MeshRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Texture.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(MeshRenderer);

Mesh Mesh::Quad() {
  Mesh m;
  m.vertices = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
  m.uv = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  m.triangles = {0, 1, 2, 0, 2, 3};
  return m;
}

void MeshRenderer::Visit(FieldVisitor& v) {
  Renderer::Visit(v);
}

const Mesh& MeshRenderer::mesh() const {
  static const Mesh quad = Mesh::Quad();
  return mesh_ ? *mesh_ : quad;
}

Renderer::Bounds MeshRenderer::bounds() const {
  const Mesh& m = mesh();
  glm::vec3 lo(1e30f), hi(-1e30f);
  for (auto& p : m.vertices) {
    const glm::vec3 w = transform()->TransformPoint(p);
    lo = glm::min(lo, w);
    hi = glm::max(hi, w);
  }
  if (m.vertices.empty()) return {transform()->position(), glm::vec3(0.0f)};
  return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

void MeshRenderer::Draw(const RenderContext& ctx) {
  const Material* mat = instance_ ? instance_.get() : shared_;
  if (!mat) mat = Material::DefaultUnlit();
  std::shared_ptr<Texture> tex = textureOverride;
  if (!tex) tex = mat->GetTexture("_MainTex");
  if (!tex) tex = mat->GetTexture("CanvasTexture");
  if (!tex) tex = mat->GetTexture("_CanvasTex");
  Color tint = mat->GetColor("_Color", Color::white());
  tint.a *= ctx.alpha;
  if (mat->shader() == Shader::SpriteAlpha) tint.a *= mat->GetFloat("_Alpha", 1.0f);
  const Mesh& m = mesh();
  const glm::mat4 toPx = ctx.worldToPixels * transform()->localToWorldMatrix();
  std::vector<RenderDevice::TriangleVertex> verts(m.vertices.size());
  for (std::size_t i = 0; i < m.vertices.size(); ++i) {
    const glm::vec4 p = toPx * glm::vec4(m.vertices[i], 1.0f);
    Color c = i < m.colors.size() ? m.colors[i] * tint : tint;
    verts[i] = {{p.x, p.y}, i < m.uv.size() ? m.uv[i] : glm::vec2(0.0f), c};
  }
  ctx.device.DrawTriangles(tex.get(), verts, m.triangles, BlendMode::Alpha);
}

}  // namespace engine
