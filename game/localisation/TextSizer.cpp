/*
 * Fits a box to its text by asking the text for its preferred size within the allowed maximum,
 * then clamping and padding the result on each controlled axis. Update checks every frame but does
 * the work only when the text, the box size or the axes have changed, or after Refresh. Refresh
 * also looks up the two rects, so it must run before Update can do anything; Start sees to that.
 */
#include "game/localisation/TextSizer.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/serial/FieldVisitor.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

// Lets the ControlAxes field be read from its name; an unknown name gives no value.
template <>
struct EnumNames<zk::TextSizer::Mode> {
  static constexpr bool defined = true;
  static std::optional<zk::TextSizer::Mode> Parse(const std::string& s) {
    using M = zk::TextSizer::Mode;
    if (s == "None") return M::None;
    if (s == "Horizontal") return M::Horizontal;
    if (s == "Vertical") return M::Vertical;
    if (s == "Both") return M::Both;
    return std::nullopt;
  }
};

}  // namespace engine

namespace zk {

ENGINE_REGISTER_COMPONENT(TextSizer);

void TextSizer::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "Text", Text);
  engine::Field(v, "ResizeTextObject", ResizeTextObject);
  engine::Field(v, "Padding", Padding);
  engine::Field(v, "MaxSize", MaxSize);
  engine::Field(v, "MinSize", MinSize);
  engine::Field(v, "ControlAxes", ControlAxes);
}

glm::vec2 TextSizer::OwnSize() const {
  if (!ownRect) return {0.0f, 0.0f};
  const engine::Rect r = ownRect->rect();
  return {r.width, r.height};
}

// On an axis that is not controlled, the minimum and the maximum are both the current size less
// padding. A box 200 wide with padding 20 makes the text wrap at 180.
float TextSizer::MinX() const {
  return Controls(Mode::Horizontal) ? MinSize.x : OwnSize().x - Padding.x;
}
float TextSizer::MinY() const {
  return Controls(Mode::Vertical) ? MinSize.y : OwnSize().y - Padding.y;
}
float TextSizer::MaxX() const {
  return Controls(Mode::Horizontal) ? MaxSize.x : OwnSize().x - Padding.x;
}
float TextSizer::MaxY() const {
  return Controls(Mode::Vertical) ? MaxSize.y : OwnSize().y - Padding.y;
}

void TextSizer::Start() {
  Refresh();
}

void TextSizer::Refresh() {
  forceRefresh = true;
  // If no text is set at this point, Update stays idle until the next Refresh, even if one is
  // assigned in between.
  textMissing = Text == nullptr;
  textRect = Text ? dynamic_cast<engine::RectTransform*>(Text->transform()) : nullptr;
  ownRect = dynamic_cast<engine::RectTransform*>(transform());
}

void TextSizer::Update() {
  if (textMissing || !Text || !ownRect) return;
  const glm::vec2 size = OwnSize();
  const glm::vec2 moved = size - lastSize;
  // The moved distance is compared squared, which avoids a square root and ignores rounding noise.
  if (Text->text() == lastText && glm::dot(moved, moved) < 1e-10f && !forceRefresh &&
      ControlAxes == lastAxes)
    return;
  // A minimum above the maximum (a misconfigured sizer) is read as the maximum.
  const float maxX = std::max(MaxX(), 0.0f), maxY = std::max(MaxY(), 0.0f);
  const glm::vec2 preferred = Text->GetPreferredValues(maxX, maxY);
  if (Controls(Mode::Horizontal)) {
    // The limits apply to the text alone and padding is added after: preferred 340, minimum 100,
    // maximum 300 and padding 20 give 320. The inner min keeps the lower bound from passing the
    // upper one, which std::clamp requires.
    const float width = std::clamp(preferred.x, std::min(MinX(), maxX), maxX) + Padding.x;
    ownRect->SetSizeWithCurrentAnchors(0, width);
    if (ResizeTextObject && textRect && textRect != ownRect)
      textRect->SetSizeWithCurrentAnchors(0, width);
  }
  if (Controls(Mode::Vertical)) {
    const float height = std::clamp(preferred.y, std::min(MinY(), maxY), maxY) + Padding.y;
    ownRect->SetSizeWithCurrentAnchors(1, height);
    if (ResizeTextObject && textRect && textRect != ownRect)
      textRect->SetSizeWithCurrentAnchors(1, height);
  }
  lastText = Text->text();
  // Measured again after resizing, so that the sizer's own change does not count as a new one in
  // the next frame.
  lastSize = OwnSize();
  lastAxes = ControlAxes;
  forceRefresh = false;
}

}  // namespace zk
