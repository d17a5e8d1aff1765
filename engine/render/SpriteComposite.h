#pragma once

#include <cstdint>
#include <memory>

#include <glm/vec4.hpp>

#include "engine/render/RectInt.h"

namespace engine {

class Material;
class RenderDevice;
class RenderTexture;
class Sprite;
class Texture;

// What a sprite looks like through a material whose shader combines textures (the paint
// layers): the combination is drawn once into a private render texture and redrawn only when
// one of its inputs changed. Plain shaders draw the sprite's own texture.
class SpriteComposite {
 public:
  struct Source {
    const Texture* texture = nullptr;
    RectInt rect;
  };
  // Call before the camera pass that draws it (it switches targets).
  void Prepare(RenderDevice& device, const Sprite* sprite, const Material* material);
  // The texture and rectangle to draw now.
  Source Resolve(const Sprite* sprite, const Material* material) const;
  bool active() const { return active_; }

 private:
  std::shared_ptr<RenderTexture> target_;
  std::shared_ptr<RenderTexture> mix_;  // live drawing over the canvas picture
  bool active_ = false;
  // Inputs of the current picture.
  const void* spriteTex_ = nullptr;
  std::uint64_t spriteVersion_ = 0;
  RectInt rect_;
  const void* paintTex_ = nullptr;
  std::uint64_t paintVersion_ = 0;
  const void* underTex_ = nullptr;
  std::uint64_t underVersion_ = 0;
  glm::vec4 atlas_{0.0f};
};

}  // namespace engine
