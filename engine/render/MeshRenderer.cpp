/*
 * Draws a mesh as a series of small triangle chunks, skipping those outside the view. BuildChunks
 * splits the mesh once, UpdateWorldRects refreshes the chunks' world rectangles when the
 * transform's stamp changes, and Draw transforms the vertices of the visible chunks and appends
 * them to the device. The caches are mutable and filled on demand from const methods, each with
 * its own key: the mesh address, the transform stamp, the tint, and the texture with its version.
 * Draw relies on CullingRect to bring the chunks up to date before it reads them.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Texture.h"
#include "engine/render/Texture2D.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(MeshRenderer);

namespace {
// Triangles per culled piece: small enough that a long track is mostly skipped, large enough
// that the per-piece test costs little.
constexpr std::size_t kChunkTriangles = 96;

// Red goes in the lowest byte and alpha in the highest, the order in which Draw takes them apart.
// Channel bytes 255, 0, 0, 255 pack to 0xFF0000FF.
std::uint32_t Pack(const Color& c) {
  return static_cast<std::uint32_t>(RenderDevice::ToByte(c.r)) |
         static_cast<std::uint32_t>(RenderDevice::ToByte(c.g)) << 8 |
         static_cast<std::uint32_t>(RenderDevice::ToByte(c.b)) << 16 |
         static_cast<std::uint32_t>(RenderDevice::ToByte(c.a)) << 24;
}

bool SameColour(const Color& a, const Color& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}
}  // namespace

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

// The fallback quad is static so that its address stays the same between calls; BuildChunks
// compares that address to decide whether its work is still current.
const Mesh& MeshRenderer::mesh() const {
  static const Mesh quad = Mesh::Quad();
  return mesh_ ? *mesh_ : quad;
}

void MeshRenderer::SetMesh(std::shared_ptr<const Mesh> mesh) {
  mesh_ = std::move(mesh);
  // Forgetting the address forces a rebuild even if the new mesh was allocated where the old one
  // used to be.
  built_ = nullptr;
}

// Returns centre and half size, from every vertex in world space; the result is not cached. The
// quad under an identity transform gives centre (0, 0, 0) and half size (0.5, 0.5, 0).
Renderer::Bounds MeshRenderer::bounds() const {
  const Mesh& m = mesh();
  glm::vec3 lo(1e30f), hi(-1e30f);
  for (auto& p : m.vertices) {
    const glm::vec3 w = transform()->TransformPoint(p);
    lo = glm::min(lo, w);
    hi = glm::max(hi, w);
  }
  // With no vertices, lo and hi still hold their starting values and would give a half size of
  // -1e30.
  if (m.vertices.empty()) return {transform()->position(), glm::vec3(0.0f)};
  return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

int MeshRenderer::chunkCount() const {
  BuildChunks();
  return static_cast<int>(chunks_.size());
}

// Renumbers vertices within each chunk, so a chunk can be appended without the rest of the mesh.
// The quad's triangles 0, 1, 2, 0, 2, 3 become one chunk with four vertex ids and six indices. 200
// valid triangles give chunks of 96, 96 and 8; a vertex used by two chunks is listed in both. One
// or two indices left over at the end are ignored.
void MeshRenderer::BuildChunks() const {
  const Mesh& m = mesh();
  if (built_ == &m) return;
  built_ = &m;
  worldStamp_ = ~0ull;
  chunks_.clear();
  vertexIds_.clear();
  indices_.clear();
  const int n = static_cast<int>(m.vertices.size());
  std::unordered_map<int, int> local;
  Chunk chunk;
  // Stores the current chunk unless it is empty, then starts the next at the present ends of both
  // arrays. The first call only sets up; the last one stores a partly filled chunk.
  auto finish = [&] {
    if (chunk.indexCount > 0) chunks_.push_back(chunk);
    chunk = Chunk{};
    chunk.firstIndex = indices_.size();
    chunk.firstVertex = vertexIds_.size();
    local.clear();
  };
  finish();
  for (std::size_t t = 0; t + 2 < m.triangles.size(); t += 3) {
    const int* tri = &m.triangles[t];
    // A triangle with an index outside the vertices is skipped.
    if (std::any_of(tri, tri + 3, [n](int i) { return i < 0 || i >= n; })) continue;
    for (int k = 0; k < 3; ++k) {
      auto [it, added] = local.try_emplace(tri[k], static_cast<int>(chunk.vertexCount));
      if (added) {
        vertexIds_.push_back(tri[k]);
        ++chunk.vertexCount;
        const glm::vec2 p(m.vertices[static_cast<std::size_t>(tri[k])]);
        chunk.localMin = chunk.vertexCount == 1 ? p : glm::min(chunk.localMin, p);
        chunk.localMax = chunk.vertexCount == 1 ? p : glm::max(chunk.localMax, p);
      }
      indices_.push_back(it->second);
    }
    chunk.indexCount += 3;
    if (chunk.indexCount >= 3 * kChunkTriangles) finish();
  }
  finish();
  flat_ = std::all_of(m.vertices.begin(), m.vertices.end(),
                      [](const glm::vec3& p) { return p.z == 0.0f; });
  // No real tint is expected to equal this, so the next Draw repacks the colours even when the new
  // mesh has the same number of vertices.
  colourTint_ = Color{-1.0f, -1.0f, -1.0f, -1.0f};
}

void MeshRenderer::UpdateWorldRects() const {
  BuildChunks();
  const Transform* t = transform();
  if (worldStamp_ == t->changeStamp()) return;
  worldStamp_ = t->changeStamp();
  const glm::mat4& m = t->localToWorldMatrix();
  const float z = 0.0f;
  bool any = false;
  for (Chunk& c : chunks_) {
    // All four corners are needed because rotation can make any of them the extreme: a rectangle
    // spanning 0..2 by 0..1, turned 90 degrees anticlockwise, spans -1..0 by 0..2. Bit 0 of i
    // picks the x side and bit 1 the y side.
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (int i = 0; i < 4; ++i) {
      const glm::vec4 w = m * glm::vec4((i & 1) ? c.localMax.x : c.localMin.x,
                                        (i & 2) ? c.localMax.y : c.localMin.y, z, 1.0f);
      lo = glm::min(lo, glm::vec2(w));
      hi = glm::max(hi, glm::vec2(w));
    }
    c.worldMin = lo;
    c.worldMax = hi;
    worldMin_ = any ? glm::min(worldMin_, lo) : lo;
    worldMax_ = any ? glm::max(worldMax_, hi) : hi;
    any = true;
  }
}

bool MeshRenderer::CullingRect(glm::vec2& min, glm::vec2& max) const {
  // Meshes with depth are always drawn: their rectangles would not hold under every view.
  BuildChunks();
  if (!flat_) return false;
  UpdateWorldRects();
  if (chunks_.empty()) return false;
  min = worldMin_;
  max = worldMax_;
  return true;
}

void MeshRenderer::Draw(const RenderContext& ctx) {
  const Material* mat = instance_ ? instance_.get() : shared_;
  if (!mat) mat = Material::DefaultUnlit();
  const Texture* tex = textureOverride.get();
  // The raw pointer stays valid after the returned shared_ptr goes away, because the material's
  // property still holds the texture.
  if (!tex) tex = mat->GetTexture("_MainTex").get();
  if (!tex) tex = mat->GetTexture("CanvasTexture").get();
  if (!tex) tex = mat->GetTexture("_CanvasTex").get();
  Color tint = mat->GetColor("_Color", Color::white());
  tint.a *= ctx.alpha;
  if (mat->shader() == Shader::SpriteAlpha) tint.a *= mat->GetFloat("_Alpha", 1.0f);
  const Mesh& m = mesh();
  glm::vec2 unusedMin, unusedMax;
  // Called for its effects as well as its answer: it builds the chunks and, for flat meshes,
  // refreshes the rectangles tested below. The rectangle of the whole mesh is not used here.
  const bool cull = CullingRect(unusedMin, unusedMax);
  if (chunks_.empty()) return;
  if (!SameColour(tint, colourTint_) || colours_.size() != m.vertices.size()) {
    colourTint_ = tint;
    colours_.resize(m.vertices.size());
    opaqueColours_ = true;
    for (std::size_t i = 0; i < m.vertices.size(); ++i) {
      colours_[i] = Pack(i < m.colors.size() ? m.colors[i] * tint : tint);
      // One vertex with alpha below 255 is enough to make the whole mesh blend.
      opaqueColours_ = opaqueColours_ && (colours_[i] >> 24) == 255;
    }
  }
  if (tex != opaqueTexture_ || (tex && tex->version() != opaqueVersion_)) {
    // A picture without a see-through texel (ground fills) needs no blending: the same
    // result, a cheaper fill, and what it covers can be skipped by the driver.
    opaqueTexture_ = tex;
    opaqueVersion_ = tex ? tex->version() : 0;
    textureOpaque_ = tex == nullptr;
    if (const auto* t2 = dynamic_cast<const Texture2D*>(tex)) {
      textureOpaque_ = t2->width() > 0 && t2->height() > 0;
      for (int y = 0; y < t2->height() && textureOpaque_; ++y)
        textureOpaque_ = t2->RowIsOpaque(y, 0, t2->width());
    }
  }
  const BlendMode blend = opaqueColours_ && textureOpaque_ ? BlendMode::None : BlendMode::Alpha;
  const glm::mat4 toPx = ctx.worldToPixels * transform()->localToWorldMatrix();
  for (const Chunk& c : chunks_) {
    if (cull && !ctx.Visible(c.worldMin, c.worldMax)) continue;
    int base = 0;
    // Indices count from the chunk's own first vertex, so base has to accompany them to
    // AppendIndices. A null result ends the draw, leaving the remaining chunks out.
    RenderDevice::PackedVertex* out = ctx.device.AppendVertices(tex, blend, c.vertexCount, base);
    if (out == nullptr) return;
    for (std::size_t k = 0; k < c.vertexCount; ++k) {
      const auto i = static_cast<std::size_t>(vertexIds_[c.firstVertex + k]);
      const glm::vec4 p = toPx * glm::vec4(m.vertices[i], 1.0f);
      const glm::vec2 uv = i < m.uv.size() ? m.uv[i] : glm::vec2(0.0f);
      const std::uint32_t col = colours_[i];
      out[k] = {p.x,
                p.y,
                static_cast<std::uint8_t>(col),
                static_cast<std::uint8_t>(col >> 8),
                static_cast<std::uint8_t>(col >> 16),
                static_cast<std::uint8_t>(col >> 24),
                uv.x,
                uv.y};
    }
    ctx.device.AppendIndices(indices_.data() + c.firstIndex, c.indexCount, base);
  }
}

}  // namespace engine
