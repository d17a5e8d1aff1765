#pragma once

#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "engine/serial/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/text/TextLayout.h"

namespace engine {

class FontAsset;

enum class TextAlignmentOptions {
  TopLeft = 0,
  Top = 1,
  TopRight = 2,
  Left = 3,
  Center = 4,
  Right = 5,
  BottomLeft = 6,
  Bottom = 7,
  BottomRight = 8,
};

// Text in a UI rectangle: font (a FontAsset by id), size in canvas units, colour, alignment,
// word wrapping, right-to-left mode (the paragraph direction; Arabic and Hebrew runs read right
// to left in either mode), and <link="id">...</link> spans that FindIntersectingLink finds
// under a pointer. The laid-out picture is cached until something it depends on changes.
// Scene fields: "text", "font", "fontSize", "alignment", "enableWordWrapping",
// "isRightToLeftText", and those of Graphic.
class Text : public Graphic {
 public:
  ENGINE_TYPE_NAME(Text)
  void Visit(FieldVisitor& v) override;

  const std::string& text() const { return text_; }
  void SetText(std::string value) { text_ = std::move(value); }
  FontAsset* font = nullptr;
  float fontSize = 36.0f;
  TextAlignmentOptions alignment = TextAlignmentOptions::TopLeft;
  bool enableWordWrapping = true;
  bool isRightToLeftText = false;

  // The size the text needs (canvas units), wrapping at `maxWidth` when wrapping is on
  // (0 or less: no limit).
  glm::vec2 GetPreferredValues(float maxWidth = 0.0f, float maxHeight = 0.0f);
  float preferredWidth() { return GetPreferredValues().x; }
  float preferredHeight();
  // Index of the link under a screen point (camera: the canvas's, nullptr for overlay), or -1.
  int FindIntersectingLink(glm::vec2 screen, const Camera* camera);
  int linkCount();
  std::string GetLinkID(int index);
  std::string GetLinkText(int index);

  void Draw(const UIDrawContext& context) override;
  bool DrawsInsideRect() const override { return false; }  // lines may run past it

 private:
  // Screen pixels per canvas unit of this rectangle.
  float PixelScale() const;
  // The layout for this pixel scale. While the scale changes from frame to frame (a scale
  // tween), the last layout is drawn scaled instead of laying the text out again each frame; it
  // is made again at the exact size once the scale holds still (`drawing`: called by Draw,
  // which tracks that).
  const TextLayout& Layout(float pixelScale, bool drawing = false);
  // Where the layout sits in the rectangle (local units): its top-left corner.
  glm::vec2 LayoutOrigin(const TextLayout& l) const;

  std::string text_;
  TextLayout layout_;
  // What layout_ was made from.
  struct LayoutKey {
    const FontAsset* font = nullptr;
    int pixels = 0, wrap = 0;
    bool rightToLeft = false;
    int column = 0;
    bool operator==(const LayoutKey&) const = default;
  };
  LayoutKey layoutKey_;
  std::string layoutText_;
  bool layoutValid_ = false;
  float layoutScale_ = 1.0f;  // the pixel scale layout_ was made for
  // The pixel scale Draw asked for this frame and in the frame before (a text may be drawn more
  // than once a frame).
  float drawnScale_ = 0.0f, previousScale_ = 0.0f;
  int drawnFrame_ = -1;
};

}  // namespace engine
