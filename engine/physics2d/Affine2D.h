#pragma once

#include <cmath>

#include <glm/mat2x2.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

namespace engine {

// A 2D linear map plus offset: where a collider's local points land in its body's frame.
struct Affine2D {
  glm::mat2 m{1.0f};
  glm::vec2 t{0.0f};

  glm::vec2 operator()(const glm::vec2& p) const { return m * p + t; }
  float Determinant() const { return m[0][0] * m[1][1] - m[1][0] * m[0][1]; }
  // The largest stretch of a unit length (radius of a transformed circle).
  float MaxScale() const {
    return std::fmax(std::hypot(m[0][0], m[0][1]), std::hypot(m[1][0], m[1][1]));
  }
  bool NearlyEquals(const Affine2D& o, float eps = 1e-5f) const {
    for (int c = 0; c < 2; ++c)
      for (int r = 0; r < 2; ++r)
        if (std::fabs(m[c][r] - o.m[c][r]) > eps) return false;
    return std::fabs(t.x - o.t.x) <= eps && std::fabs(t.y - o.t.y) <= eps;
  }
  static Affine2D FromMat4(const glm::mat4& a) {
    Affine2D r;
    r.m = glm::mat2(a[0][0], a[0][1], a[1][0], a[1][1]);
    r.t = glm::vec2(a[3][0], a[3][1]);
    return r;
  }
};

}  // namespace engine
