/*
 * Sends each visible part of a skeleton to the render device in list order, so later parts cover
 * earlier ones. A part becomes a textured quad if its sprite can be found, otherwise a plain quad
 * or a fan of triangles. Corners pass through the part's own transform and then the caller's
 * matrix to reach pixels.
 */
#include "engine/anim/SkeletonDrawer.h"

#include <cmath>
#include <vector>

#include "engine/anim/Skeleton.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/serial/AssetDatabase.h"

namespace engine {

namespace {
// Each segment spans 18 degrees.
constexpr int kEllipseSegments = 20;
}

void SkeletonDrawer::Draw(RenderDevice& device, const Skeleton& skeleton,
                          const glm::mat4& skeletonToPixels, float alpha) {
  for (const auto& part : skeleton.BuildDrawList()) {
    Color c = part.color;
    c.a *= alpha;
    if (c.a <= 0.0f) continue;
    auto px = [&](float x, float y) {
      const glm::vec3 s = part.transform * glm::vec3(x, y, 1.0f);
      const glm::vec4 p = skeletonToPixels * glm::vec4(s.x, s.y, 0.0f, 1.0f);
      return glm::vec2(p.x, p.y);
    };
    const Sprite* sprite = nullptr;
    // A name that finds no sprite leaves this null, and the part falls back to its shape.
    if (part.sprite && !part.sprite->empty()) sprite = AssetDatabase::Get<Sprite>(*part.sprite);
    if (sprite && sprite->texture()) {
      const auto& tex = sprite->texture();
      const RectInt r = sprite->rect();
      const float tw = static_cast<float>(tex->width()), th = static_cast<float>(tex->height());
      // Pixel rectangle to texture fractions: x 32 and width 64 in a 256-pixel texture give 0.125
      // and 0.375.
      const float u0 = r.x / tw, u1 = (r.x + r.width) / tw;
      const float v0 = r.y / th, v1 = (r.y + r.height) / th;
      const glm::vec2 corners[4] = {px(-0.5f, -0.5f), px(0.5f, -0.5f), px(0.5f, 0.5f),
                                    px(-0.5f, 0.5f)};
      // The lower corners take the larger v, because v runs opposite to the skeleton's y.
      const glm::vec2 uvs[4] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
      device.DrawQuad(tex.get(), corners, uvs, c);
      continue;
    }
    if (part.shape == SkeletonData::Shape::Rect) {
      const glm::vec2 corners[4] = {px(-0.5f, -0.5f), px(0.5f, -0.5f), px(0.5f, 0.5f),
                                    px(-0.5f, 0.5f)};
      const glm::vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
      device.DrawQuad(nullptr, corners, uvs, c);
      continue;
    }
    // Kept across parts and frames: an ellipse allocates nothing once drawn.
    static std::vector<RenderDevice::TriangleVertex> verts;
    static std::vector<int> indices;
    verts.clear();
    indices.clear();
    // The centre is vertex 0, so rim point i sits at index i + 1.
    verts.push_back({px(0, 0), {0.5f, 0.5f}, c});
    // Running to kEllipseSegments inclusive repeats the first rim point and closes the outline: 22
    // vertices and 20 triangles.
    for (int i = 0; i <= kEllipseSegments; ++i) {
      const float a = 6.2831853f * static_cast<float>(i) / kEllipseSegments;
      verts.push_back({px(0.5f * std::cos(a), 0.5f * std::sin(a)), {0.5f, 0.5f}, c});
      if (i > 0) {
        indices.push_back(0);
        indices.push_back(i);
        indices.push_back(i + 1);
      }
    }
    device.DrawTriangles(nullptr, verts, indices);
  }
}

}  // namespace engine
