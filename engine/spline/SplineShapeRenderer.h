#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {

class MeshRenderer;

// Draws the SplineShape on its object: the fill and the edge strip as two mesh renderers on
// child objects "Fill" and "Edge", with the shape's `fillTexture` and `edgeTexture` (package
// paths; a missing picture leaves the plain colour) tinted by `fillColor` and `edgeColor`.
class SplineShapeRenderer : public Component {
 public:
  ENGINE_TYPE_NAME(SplineShapeRenderer)
  void Visit(FieldVisitor& v) override;
  void Start() override;
  // Takes the shape's current meshes (call after SplineShape::RefreshShape).
  void Refresh();

  Color fillColor = Color::white();
  Color edgeColor = Color::white();
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;  // the fill; the edge draws one above

 private:
  MeshRenderer* Part(const char* name, Ref<MeshRenderer>& slot);
  Ref<MeshRenderer> fill_;
  Ref<MeshRenderer> edge_;
};

}  // namespace engine
