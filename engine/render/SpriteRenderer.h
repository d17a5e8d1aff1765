#pragma once

#include <memory>

#include "engine/core/Color.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteComposite.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {

class Sprite;

// Draws a sprite at its object's transform, tinted by `color` (alpha included).
// Scene fields: "sprite" (Sprite asset), "color", "flipX", "flipY", "sortingLayerName",
// "sortingOrder", "material".
class SpriteRenderer : public Renderer {
 public:
  ENGINE_TYPE_NAME(SpriteRenderer)
  void Visit(FieldVisitor& v) override;

  Sprite* sprite() const { return sprite_; }
  void SetSprite(Sprite* sprite);
  // Keeps a sprite made at run time alive while it is shown.
  void SetSprite(std::shared_ptr<Sprite> sprite);

  Color color = Color::white();
  bool flipX = false;
  bool flipY = false;

  Bounds bounds() const override;
  bool CullingRect(glm::vec2& min, glm::vec2& max) const override;
  void Prepare(RenderDevice& device) override;
  void Draw(const RenderContext& context) override;

 protected:
  void Preload(RenderDevice& device) override;

 private:
  Sprite* sprite_ = nullptr;
  std::shared_ptr<Sprite> owned_;
  SpriteComposite composite_;
};

}  // namespace engine
