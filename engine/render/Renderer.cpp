/*
 * Settles which material a renderer draws with: its private copy if there is one, else the shared
 * material, else the built-in sprite one. Setting a shared material discards the copy.
 */
#include "engine/render/Renderer.h"

#include "engine/render/Material.h"
#include "engine/render/SortingLayers.h"
#include "engine/serial/FieldVisitor.h"

namespace engine {

Renderer::~Renderer() = default;

void Renderer::Visit(FieldVisitor& v) {
  Field(v, "sortingLayerName", sortingLayerName);
  Field(v, "sortingOrder", sortingOrder);
  Material* m = shared_;
  Field(v, "material", m);
  // Goes through the setter only when the value read differs, so reading the same material back
  // keeps the private copy.
  if (v.IsReading() && m != shared_) SetSharedMaterial(m);
}

int Renderer::sortingLayerValue() const {
  return SortingLayers::ValueOf(sortingLayerName);
}

Material* Renderer::sharedMaterial() const {
  return shared_ ? shared_ : Material::DefaultSprite();
}

void Renderer::SetSharedMaterial(Material* material) {
  shared_ = material;
  instance_.reset();
}

Material* Renderer::material() {
  if (!instance_) instance_ = sharedMaterial()->Clone();
  return instance_.get();
}

const Material* Renderer::drawMaterial() const {
  return instance_ ? instance_.get() : sharedMaterial();
}

}  // namespace engine
