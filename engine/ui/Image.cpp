/*
 * Draws a sprite or a plain colour over a rectangle. Prepare hands the sprite and material to
 * `composite_`, and Draw asks it for the texture and the source area, which become uv coordinates.
 * The rectangle is worked out in local units and only the final corners go through the matrix to
 * pixels. Sliced images put down up to nine quads, everything else one.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/render/Material.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIDrawContext.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Image);

template <>
struct EnumNames<ImageType> {
  static constexpr bool defined = true;
  // Names must match exactly, case included; anything else gives nullopt, not a default.
  static std::optional<ImageType> Parse(const std::string& s) {
    if (s == "Simple") return ImageType::Simple;
    if (s == "Sliced") return ImageType::Sliced;
    if (s == "Filled") return ImageType::Filled;
    return std::nullopt;
  }
};

void Image::Visit(FieldVisitor& v) {
  Graphic::Visit(v);
  Field(v, "sprite", sprite_);
  Field(v, "preserveAspect", preserveAspect);
  Field(v, "imageType", type);
  Field(v, "fillAmount", fillAmount);
}

void Image::SetSprite(Sprite* sprite) {
  sprite_ = sprite;
  // Setting the sprite already owned keeps its owner; any other pointer releases it, and the
  // caller must then keep the new sprite alive.
  if (owned_.get() != sprite) owned_.reset();
}

void Image::SetSprite(std::shared_ptr<Sprite> sprite) {
  // Read before the move, which leaves `sprite` empty.
  sprite_ = sprite.get();
  owned_ = std::move(sprite);
}

void Image::SetNativeSize() {
  if (!sprite_) return;
  const RectInt r = sprite_->rect();
  const float k = 100.0f / sprite_->pixelsPerUnit();
  RectTransform* rt = rectTransform();
  // With both anchors at one point the parent adds nothing to the size, so the size delta is the
  // whole size. A sprite 200 pixels wide at 50 pixels per unit has k = 2 and becomes 400 wide.
  rt->SetAnchorMax(rt->anchorMin());
  rt->SetSizeDelta({r.width * k, r.height * k});
}

void Image::Prepare(RenderDevice& device) {
  composite_.Prepare(device, sprite_, material);
}

void Image::Draw(const UIDrawContext& ctx) {
  const RectTransform* rt = rectTransform();
  if (!rt) return;
  Color c = drawColor();
  if (material && material->shader() == Shader::SpriteAlpha) c.a *= material->GetFloat("_Alpha", 1);
  c.a *= ctx.alpha;
  if (c.a <= 0.0f) return;
  Rect r = rt->rect();
  const Texture* tex = nullptr;
  glm::vec2 uv0(0, 0), uv1(1, 1);
  if (sprite_) {
    const SpriteComposite::Source src = composite_.Resolve(sprite_, material);
    // A sprite that resolves to no texture draws nothing, while an image without a sprite goes on
    // with a null texture as a plain colour.
    if (!src.texture) return;
    tex = src.texture;
    const float tw = static_cast<float>(tex->width()), th = static_cast<float>(tex->height());
    uv0 = {src.rect.x / tw, src.rect.y / th};
    uv1 = {(src.rect.x + src.rect.width) / tw, (src.rect.y + src.rect.height) / th};
    if (preserveAspect && src.rect.width > 0 && src.rect.height > 0 && r.width > 0 &&
        r.height > 0) {
      const float spriteAspect = static_cast<float>(src.rect.width) / src.rect.height;
      // The longer side is cut and the spare room shared out by the pivot. A square sprite in a
      // 200 x 100 rectangle gets w = 100, and a pivot of 0.5 moves x by 50.
      if (r.width / r.height > spriteAspect) {
        const float w = r.height * spriteAspect;
        r.x += (r.width - w) * rt->pivot().x;
        r.width = w;
      } else {
        const float h = r.width / spriteAspect;
        r.y += (r.height - h) * rt->pivot().y;
        r.height = h;
      }
    }
  }
  const glm::mat4 toPx = ctx.worldToPixels * rt->localToWorldMatrix();
  auto px = [&](float x, float y) {
    const glm::vec4 p = toPx * glm::vec4(x, y, 0, 1);
    return glm::vec2(p.x, p.y);
  };
  if (type == ImageType::Sliced && sprite_ && tex && sprite_->border() != glm::vec4(0.0f)) {
    // Nine pieces: the border keeps its size (in canvas units at 100 pixels per unit), the
    // middle stretches. Borders wider than the rectangle shrink together.
    const glm::vec4 b = sprite_->border();
    const float k = 100.0f / sprite_->pixelsPerUnit();
    float l = b.x * k, bo = b.y * k, ri = b.z * k, to = b.w * k;
    // Borders of 30 and 30 in a width of 40 give f = 2/3, so each becomes 20 and the middle column
    // closes up.
    if (l + ri > r.width && l + ri > 0) {
      const float f = r.width / (l + ri);
      l *= f;
      ri *= f;
    }
    if (bo + to > r.height && bo + to > 0) {
      const float f = r.height / (bo + to);
      bo *= f;
      to *= f;
    }
    const float tw = static_cast<float>(tex->width()), th = static_cast<float>(tex->height());
    const float xs[4] = {r.x, r.x + l, r.x + r.width - ri, r.x + r.width};
    const float ys[4] = {r.y, r.y + bo, r.y + r.height - to, r.y + r.height};
    // The uv cuts use the sprite's own border `b`, not the scaled or shrunk sizes, so a squeezed
    // border still shows its whole picture.
    const float us[4] = {uv0.x, uv0.x + b.x / tw, uv1.x - b.z / tw, uv1.x};
    // v runs down the picture: the bottom of the rectangle is uv1.y.
    const float vs[4] = {uv1.y, uv1.y - b.y / th, uv0.y + b.w / th, uv0.y};
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i) {
        // Columns and rows without any extent are skipped.
        if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
        const glm::vec2 corners[4] = {px(xs[i], ys[j]), px(xs[i + 1], ys[j]),
                                      px(xs[i + 1], ys[j + 1]), px(xs[i], ys[j + 1])};
        const glm::vec2 uvs[4] = {
            {us[i], vs[j]}, {us[i + 1], vs[j]}, {us[i + 1], vs[j + 1]}, {us[i], vs[j + 1]}};
        ctx.device.DrawQuad(tex, corners, uvs, c, BlendMode::Alpha);
      }
    return;
  }
  if (type == ImageType::Filled) {
    const float f = std::clamp(fillAmount, 0.0f, 1.0f);
    if (f <= 0.0f) return;
    // Rectangle and uv are cut by the same fraction, so the picture is uncovered, not squeezed: f
    // = 0.25 on a width of 200 draws 50 units with the left quarter of the picture. This comes
    // after the aspect fit, so the fraction is of the fitted picture.
    r.width *= f;
    uv1.x = uv0.x + (uv1.x - uv0.x) * f;
  }
  // Sliced images without a sprite or a border also end up here, as one quad.
  const glm::vec2 corners[4] = {px(r.x, r.y), px(r.x + r.width, r.y),
                                px(r.x + r.width, r.y + r.height), px(r.x, r.y + r.height)};
  const glm::vec2 uvs[4] = {{uv0.x, uv1.y}, {uv1.x, uv1.y}, {uv1.x, uv0.y}, {uv0.x, uv0.y}};
  ctx.device.DrawQuad(tex, corners, uvs, c, BlendMode::Alpha);
}

}  // namespace engine
