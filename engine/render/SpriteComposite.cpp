/*
 * Multiplies a sprite's picture by a paint texture into a private target, so that drawing it later
 * needs only one texture. Prepare decides whether the material calls for this, compares the inputs
 * with those of the last picture and redraws on a difference. Resolve then hands out the target,
 * or the sprite's own texture when no combination is active, so Prepare has to run first.
 */
#include "engine/render/SpriteComposite.h"

#include <cmath>
#include <utility>

#include "engine/render/Material.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {
// The canvas picture under the live drawing of the painting shader.
std::shared_ptr<Texture> CanvasSource(const Material& m) {
  if (auto t = m.GetTexture("CanvasTexture")) return t;
  return m.GetTexture("_CanvasTex");
}
}  // namespace

void SpriteComposite::Prepare(RenderDevice& device, const Sprite* sprite,
                              const Material* material) {
  // Cleared first, so that each early return for a missing or unsuitable input makes Resolve fall
  // back to the sprite's own texture.
  active_ = false;
  if (!sprite || !material) return;
  if (material->shader() != Shader::PaintLayer && material->shader() != Shader::Painting) return;
  const auto& spriteTex = sprite->texture();
  const bool painting = material->shader() == Shader::Painting;
  std::shared_ptr<Texture> paint =
      painting ? material->GetTexture("_RenderTex") : material->GetTexture("_PaintedTex");
  std::shared_ptr<Texture> under = painting ? CanvasSource(*material) : nullptr;
  // Without a live drawing the canvas picture becomes the paint itself, and emptying under skips
  // the mixing step.
  if (!paint) paint = std::exchange(under, nullptr);
  if (!spriteTex || !paint) return;
  active_ = true;
  const RectInt rect = sprite->rect();
  // A paint layer may name a larger atlas area that its paint spans; for the painting shader the
  // paint covers exactly the sprite's rectangle.
  const glm::vec4 atlas = painting
                              ? sprite->textureRectVector()
                              : material->GetVector("_AtlasPosSize", sprite->textureRectVector());
  const std::uint64_t underVersion = under ? under->version() : 0;
  // Pointers tell a swapped texture and versions one redrawn in place. active_ is already true
  // here, so returning keeps the existing picture in use.
  if (target_ && target_->width() == rect.width && target_->height() == rect.height &&
      spriteTex_ == spriteTex.get() && spriteVersion_ == spriteTex->version() && rect_ == rect &&
      paintTex_ == paint.get() && paintVersion_ == paint->version() && underTex_ == under.get() &&
      underVersion_ == underVersion && atlas_ == atlas)
    return;
  if (!target_ || target_->width() != rect.width || target_->height() != rect.height)
    target_ = RenderTexture::Create(rect.width, rect.height);
  RenderTexture* previous = device.target();
  const Texture* paintPicture = paint.get();
  if (under) {
    // The live drawing over the canvas picture, then that over the layer.
    if (!mix_ || mix_->width() != rect.width || mix_->height() != rect.height)
      mix_ = RenderTexture::Create(rect.width, rect.height);
    device.SetTarget(mix_.get());
    device.Clear(Color::white());
    device.Blit(under.get(), {0, 0, under->width(), under->height()},
                {0, 0, rect.width, rect.height}, BlendMode::None);
    device.Blit(paint.get(), {0, 0, paint->width(), paint->height()},
                {0, 0, rect.width, rect.height}, BlendMode::Alpha);
    paintPicture = mix_.get();
  }
  device.SetTarget(target_.get());
  device.Clear({0, 0, 0, 0});
  device.Blit(spriteTex.get(), rect, {0, 0, rect.width, rect.height}, BlendMode::None);
  // The paint covers the atlas rectangle; only the part over this sprite shows.
  const RectInt dest{static_cast<int>(std::lround(atlas.x)) - rect.x,
                     static_cast<int>(std::lround(atlas.y)) - rect.y,
                     static_cast<int>(std::lround(atlas.z)),
                     static_cast<int>(std::lround(atlas.w))};
  // With the atlas at (100, 40) and the sprite's rectangle at (164, 72), dest starts at (-64,
  // -32), which lines the paint up with the sprite.
  device.Blit(paintPicture, {0, 0, paintPicture->width(), paintPicture->height()}, dest,
              BlendMode::Multiply);
  // Puts back the caller's target, which the steps above replaced.
  device.SetTarget(previous);
  // Recorded only after drawing, as the key for the next call. These pointers are compared but do
  // not keep the textures alive.
  spriteTex_ = spriteTex.get();
  spriteVersion_ = spriteTex->version();
  rect_ = rect;
  paintTex_ = paint.get();
  paintVersion_ = paint->version();
  underTex_ = under.get();
  underVersion_ = underVersion;
  atlas_ = atlas;
}

SpriteComposite::Source SpriteComposite::Resolve(const Sprite* sprite,
                                                 const Material* material) const {
  // The shader is tested again because the material given here may differ from the one Prepare
  // saw.
  if (active_ && target_ && material &&
      (material->shader() == Shader::PaintLayer || material->shader() == Shader::Painting))
    return {target_.get(), {0, 0, target_->width(), target_->height()}};
  // A null texture tells the caller there is nothing to draw.
  if (!sprite) return {};
  return {sprite->texture().get(), sprite->rect()};
}

}  // namespace engine
