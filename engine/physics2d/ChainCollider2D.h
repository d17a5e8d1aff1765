#pragma once

#include <vector>

#include "engine/physics2d/Collider2D.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {

// A smooth one-sided chain, the fast shape for long ground. An open chain is solid below its
// line whichever way its points run; a closed one (`loop`) is solid inside. The points are
// cleaned before use: non-finite and near-duplicate points are dropped and the winding is
// fixed, so any authored or sampled track is safe to hand in.
class ChainCollider2D : public Collider2D {
 public:
  ENGINE_TYPE_NAME(ChainCollider2D)
  void Visit(FieldVisitor& v) override;
  const std::vector<glm::vec2>& points() const { return points_; }
  void SetPoints(std::vector<glm::vec2> points, bool loop = false);
  bool loop() const { return loop_; }
  // The points as the solver got them (cleaned, in the body's frame).
  const std::vector<glm::vec2>& cleanedPoints() const { return cleaned_; }

 protected:
  void CreateShapes(const Affine2D& toBody) override;

 private:
  std::vector<glm::vec2> points_;
  bool loop_ = false;
  std::vector<glm::vec2> cleaned_;
};

}  // namespace engine
