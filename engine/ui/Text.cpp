/*
 * Draws text as one quad from a cached layout picture, and answers questions about size and links.
 * Layout decides whether the cached picture still serves or must be built again. The picture may
 * have been made for another scale than the present one, so its pixels are converted to local
 * units with `layoutScale_`. Layout therefore has to run before LayoutOrigin.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Texture2D.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIDrawContext.h"
#include "engine/ui/text/FontAsset.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Text);

template <>
struct EnumNames<TextAlignmentOptions> {
  static constexpr bool defined = true;
  static std::optional<TextAlignmentOptions> Parse(const std::string& s) {
    static const char* names[] = {"TopLeft", "Top",        "TopRight", "Left",       "Center",
                                  "Right",   "BottomLeft", "Bottom",   "BottomRight"};
    // The index becomes the enum value, so the names must stay in enum order, three columns to a
    // row. "Center" is 4: column 4 % 3 = 1, row 4 / 3 = 1.
    for (int i = 0; i < 9; ++i)
      if (s == names[i]) return static_cast<TextAlignmentOptions>(i);
    return std::nullopt;
  }
};

void Text::Visit(FieldVisitor& v) {
  Graphic::Visit(v);
  Field(v, "text", text_);
  Field(v, "font", font);
  Field(v, "fontSize", fontSize);
  Field(v, "alignment", alignment);
  Field(v, "enableWordWrapping", enableWordWrapping);
  Field(v, "isRightToLeftText", isRightToLeftText);
}

// Pixels per local unit, taken as the length of the transformed x axis, so rotation does not
// change it. Without a canvas, or when the scale has all but collapsed, it is 1, which keeps the
// divisions by it valid.
float Text::PixelScale() const {
  const RectTransform* rt = rectTransform();
  const Canvas* c = canvas();
  if (!rt || !c) return 1.0f;
  const glm::mat4 m = c->WorldToPixels() * rt->localToWorldMatrix();
  const float s = std::sqrt(m[0][0] * m[0][0] + m[0][1] * m[0][1]);
  return s > 1e-4f ? s : 1.0f;
}

const TextLayout& Text::Layout(float scale, bool drawing) {
  const RectTransform* rt = rectTransform();
  const int px = static_cast<int>(std::lround(fontSize * scale));
  const int col = static_cast<int>(alignment) % 3;
  const bool sameWords = layoutValid_ && text_ == layoutText_ && font == layoutKey_.font &&
                         isRightToLeftText == layoutKey_.rightToLeft && col == layoutKey_.column;
  // Only the first drawing call of a frame moves the scale on, so `previousScale_` holds the last
  // scale of the frame drawn before, however often this one draws.
  if (drawing && Time::frameCount() != drawnFrame_) {
    previousScale_ = drawnScale_;
    drawnFrame_ = Time::frameCount();
  }
  float buildScale = scale;
  bool build = !sameWords;
  if (!build && px != layoutKey_.pixels) {
    // A tween moves the scale every frame; at rest it is exactly the same as a frame ago.
    const bool settled = !drawing || scale == previousScale_;
    // Growing past the layout would blur it: lay out a size ahead, so a growing text is made
    // again only every quarter of its size.
    constexpr float kGrowAhead = 1.25f;
    // With a font size of 40 and a scale growing to 1.1, px is 44 and the layout is built at
    // 1.375, which is 55 pixels; it then serves until px passes 55. A shrinking text keeps its
    // larger layout meanwhile. Once the scale rests, px differs from 55 and the exact size is
    // built.
    if (settled) {
      build = true;
    } else if (px > layoutKey_.pixels) {
      build = true;
      buildScale = scale * kGrowAhead;
    }
  }
  // Measured at the cached layout's scale, as the stored wrap width was, so a change of scale
  // alone does not count as a new width.
  if (!build && enableWordWrapping && rt) {
    // A wider or narrower rectangle breaks the lines elsewhere.
    build = static_cast<int>(rt->rect().width * layoutScale_) != layoutKey_.wrap;
  }
  // Has to come after the shift into `previousScale_` above; earlier, a moving scale would look
  // settled at once.
  if (drawing) drawnScale_ = scale;
  if (build) {
    const int buildPx = static_cast<int>(std::lround(fontSize * buildScale));
    const float wrap = enableWordWrapping && rt ? rt->rect().width * buildScale : 0.0f;
    TextLayout::Request req;
    req.text = text_;
    req.font = font;
    req.pixelSize = buildPx;
    req.maxWidth = wrap;
    req.rightToLeft = isRightToLeftText;
    req.align = static_cast<HorizontalAlign>(col);
    layout_ = TextLayout::Build(req);
    // Compared field by field: a string key built every frame would allocate.
    layoutKey_ = LayoutKey{font, buildPx, static_cast<int>(wrap), isRightToLeftText, col};
    layoutText_ = text_;
    layoutScale_ = buildScale;
    layoutValid_ = true;
  }
  return layout_;
}

// Builds a separate layout on each call and leaves the cached one alone. A maxWidth of zero or
// less means no wrapping, and the result is converted back to local units.
glm::vec2 Text::GetPreferredValues(float maxWidth, float /*maxHeight*/) {
  const float scale = PixelScale();
  TextLayout::Request req;
  req.text = text_;
  req.font = font;
  req.pixelSize = static_cast<int>(std::lround(fontSize * scale));
  req.maxWidth = enableWordWrapping && maxWidth > 0 ? maxWidth * scale : 0.0f;
  req.rightToLeft = isRightToLeftText;
  // Only the measurements are needed here, not the picture.
  req.render = false;
  const TextLayout l = TextLayout::Build(req);
  return {static_cast<float>(l.width) / scale, static_cast<float>(l.height) / scale};
}

float Text::preferredHeight() {
  const RectTransform* rt = rectTransform();
  return GetPreferredValues(rt ? rt->rect().width : 0.0f).y;
}

// The top left corner of the text block in local units. `l` must be the cached layout, since
// `layoutScale_` belongs to it, and callers check for a rectangle first. In a rectangle with y =
// -50 and height 100, a text 20 high in the middle row gets y = 50 - 40 = 10 and reaches down to
// -10.
glm::vec2 Text::LayoutOrigin(const TextLayout& l) const {
  const Rect r = rectTransform()->rect();
  const float w = static_cast<float>(l.width) / layoutScale_;
  const float h = static_cast<float>(l.height) / layoutScale_;
  const int col = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
  const float x = col == 0 ? r.x : col == 1 ? r.x + (r.width - w) * 0.5f : r.x + r.width - w;
  const float top = r.y + r.height;
  const float y = row == 0 ? top : row == 1 ? top - (r.height - h) * 0.5f : r.y + h;
  return {x, y};
}

void Text::Draw(const UIDrawContext& ctx) {
  const RectTransform* rt = rectTransform();
  if (!rt || text_.empty()) return;
  Color c = drawColor();
  c.a *= ctx.alpha;
  if (c.a <= 0.0f) return;
  const TextLayout& l = Layout(PixelScale(), true);
  // A layout without a picture draws nothing.
  if (!l.texture) return;
  const glm::vec2 o = LayoutOrigin(l);
  // In local units: a layout made for another scale is drawn at this one.
  const float w = static_cast<float>(l.width) / layoutScale_;
  const float h = static_cast<float>(l.height) / layoutScale_;
  const glm::mat4 toPx = ctx.worldToPixels * rt->localToWorldMatrix();
  auto px = [&](float x, float y) {
    const glm::vec4 p = toPx * glm::vec4(x, y, 0, 1);
    // Whole pixels keep glyphs sharp when the text is not rotated or scaled.
    return glm::vec2(std::round(p.x), std::round(p.y));
  };
  const glm::vec2 corners[4] = {px(o.x, o.y - h), px(o.x + w, o.y - h), px(o.x + w, o.y),
                                px(o.x, o.y)};
  // The top row of the picture is v = 0, so the bottom corners take v = 1.
  const glm::vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  ctx.device.DrawQuad(l.texture.get(), corners, uvs, c, BlendMode::Alpha);
}

int Text::FindIntersectingLink(glm::vec2 screen, const Camera* camera) {
  const RectTransform* rt = rectTransform();
  if (!rt) return -1;
  auto local = RectTransform::ScreenPointToLocalPointInRectangle(*rt, screen, camera);
  if (!local) return -1;
  const TextLayout& l = Layout(PixelScale());
  const glm::vec2 o = LayoutOrigin(l);
  // Layout pixels run down from the top left, hence the swapped y difference. With layoutScale_ 2
  // and the origin at (-50, 10), the local point (-40, 5) becomes (20, 10).
  return l.LinkAt((local->x - o.x) * layoutScale_, (o.y - local->y) * layoutScale_);
}

int Text::linkCount() {
  return static_cast<int>(Layout(PixelScale()).links.size());
}

// An index out of range gives an empty string. The result is a copy because `links` refers into
// the cached layout, which the next build replaces.
std::string Text::GetLinkID(int index) {
  const auto& links = Layout(PixelScale()).links;
  return index >= 0 && index < static_cast<int>(links.size()) ? links[index].id : std::string();
}

std::string Text::GetLinkText(int index) {
  const auto& links = Layout(PixelScale()).links;
  return index >= 0 && index < static_cast<int>(links.size()) ? links[index].text : std::string();
}

}  // namespace engine
