#pragma once

#include <memory>

#include "engine/render/SpriteComposite.h"
#include "engine/serial/TypeRegistry.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Sprite;

enum class ImageType { Simple = 0, Sliced = 1, Filled = 3 };

// A sprite (or, without one, a plain colour) stretched over its rectangle. Scene fields:
// "sprite", "imageType" ("Simple"; "Sliced": the sprite's border stays unstretched; "Filled":
// "fillAmount" of it from the left),
// "preserveAspect", and those of Graphic.
class Image : public Graphic {
 public:
  ENGINE_TYPE_NAME(Image)
  void Visit(FieldVisitor& v) override;

  Sprite* sprite() const { return sprite_; }
  void SetSprite(Sprite* sprite);
  void SetSprite(std::shared_ptr<Sprite> sprite);
  bool preserveAspect = false;
  ImageType type = ImageType::Simple;
  // Filled images show this fraction of the picture, from the left (progress bars).
  float fillAmount = 1.0f;
  // Sizes the rectangle to the sprite's pixels (at 100 pixels per unit as authored).
  void SetNativeSize();

  void Prepare(RenderDevice& device) override;
  void Draw(const UIDrawContext& context) override;

 private:
  Sprite* sprite_ = nullptr;
  std::shared_ptr<Sprite> owned_;
  SpriteComposite composite_;
};

}  // namespace engine
