#pragma once

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Color.h"

namespace engine {

// Triangles in an object's local space (z ignored when drawing), as a MeshRenderer draws them.
struct Mesh {
  std::vector<glm::vec3> vertices;
  std::vector<glm::vec2> uv;   // texture coordinates, v = 0 at the top of the picture
  std::vector<Color> colors;   // optional, one per vertex
  std::vector<int> triangles;  // three indices per triangle

  // The unit quad centred on the origin.
  static Mesh Quad();
};

}  // namespace engine
