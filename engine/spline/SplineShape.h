#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/serial/TypeRegistry.h"
#include "engine/spline/ShapeMesh.h"
#include "engine/spline/Spline.h"

namespace engine {

// Ground made from a spline: the sampled edge becomes a ChainCollider2D on the same object
// (solid below an open spline, inside a closed one) and two meshes in the object's local
// space: the fill (below the edge down to `fillDepth` under its lowest point, or the inside of a
// closed spline), textured in world units (one repeat per `fillTextureScale`, cut along the
// repeat lines so texture coordinates stay in 0 … 1), and a strip along the edge `edgeWidth`
// wide, its texture repeating every `edgeTextureLength` along the edge.
class SplineShape : public Component {
 public:
  ENGINE_TYPE_NAME(SplineShape)
  void Visit(FieldVisitor& v) override;
  void Awake() override;

  Spline& spline() { return spline_; }
  const Spline& spline() const { return spline_; }
  // Re-samples the spline and rebuilds the collider and meshes (call after editing it).
  void RefreshShape();

  // What makes the shape unbuildable, or empty: fewer than two points in different places
  // (three for a closed spline), a coordinate that is not finite or lies beyond kMaxCoordinate,
  // or textures so small or a shape so large that the meshes would need more than kMaxPieces
  // pieces. Such a shape builds nothing (no collider, no meshes). Reading one from a file
  // reports the problem with the file and path, and so does a file whose neighbouring points
  // share a place (ZeroLengthEdge; code that builds a spline may repeat points: they are cleaned).
  std::string Problem() const;
  std::string ZeroLengthEdge() const;
  static constexpr float kMaxCoordinate = 1.0e6f;
  static constexpr double kMaxPieces = 1 << 18;

  const std::vector<glm::vec2>& edgePoints() const { return edge_; }
  const ShapeMesh& fillMesh() const { return fill_; }
  const ShapeMesh& edgeMesh() const { return edgeStrip_; }

  int samplesPerSegment = 16;
  float fillDepth = 20.0f;
  float edgeWidth = 1.0f;
  float fillTextureScale = 8.0f;   // world units per repeat of the fill texture
  float edgeTextureLength = 4.0f;  // world units per repeat of the edge texture
  bool bakeCollider = true;
  std::string fillTexture;  // texture names for the renderer
  std::string edgeTexture;

 private:
  void BuildFill();
  void BuildEdge();
  static void AddTiled(const std::vector<glm::vec2>& poly, float scale, ShapeMesh& mesh);

  Spline spline_;
  std::vector<glm::vec2> edge_;
  ShapeMesh fill_;
  ShapeMesh edgeStrip_;
};

}  // namespace engine
