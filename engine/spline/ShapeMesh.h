#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

// Triangles with texture coordinates, ready for a mesh renderer.
struct ShapeMesh {
  std::vector<glm::vec3> vertices;
  std::vector<glm::vec2> uvs;
  std::vector<std::uint32_t> indices;  // three per triangle, counter-clockwise

  void Clear() {
    vertices.clear();
    uvs.clear();
    indices.clear();
  }
  std::size_t triangleCount() const { return indices.size() / 3; }
};

}  // namespace engine
