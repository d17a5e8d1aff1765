#pragma once

#include <vector>

#include <glm/vec2.hpp>

namespace engine {

// Plane geometry the colliders need before handing shapes to the solver, which aborts on
// degenerate input: cleaning point lists, convex hulls and cutting polygons into convex pieces.
class PolygonGeometry {
 public:
  // Drops non-finite points and points closer than `minDistance` to the last kept one; for a
  // closed path also a last point that repeats the first.
  static std::vector<glm::vec2> CleanPath(const std::vector<glm::vec2>& points, float minDistance,
                                          bool closed);
  // Positive when the points run counter-clockwise.
  static float SignedArea(const std::vector<glm::vec2>& points);
  // Counter-clockwise hull without collinear points; empty when the points span no area of at
  // least `minArea` or lie closer together than `weld`.
  static std::vector<glm::vec2> ConvexHull(const std::vector<glm::vec2>& points, float weld,
                                           float minArea);
  // The same into `hull`, with working room kept per thread: colliders rebuilt while they move
  // or grow make nothing.
  static void ConvexHull(const std::vector<glm::vec2>& points, float weld, float minArea,
                         std::vector<glm::vec2>& hull);
  // Cuts a simple polygon (either winding) into convex pieces of at most `maxVertices`
  // counter-clockwise points. Self-intersecting input gives what ear clipping can make of it.
  static std::vector<std::vector<glm::vec2>> ConvexPieces(const std::vector<glm::vec2>& polygon,
                                                          int maxVertices);
};

}  // namespace engine
