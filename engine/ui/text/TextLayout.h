#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class FontAsset;
class Texture2D;

enum class HorizontalAlign { Left = 0, Center = 1, Right = 2 };

// Lays out a text in pixels: markup, paragraphs, word wrapping, bidirectional reordering of each
// line (FriBidi), shaping of each run with its direction and script (SDL_ttf with HarfBuzz), a
// font per script from the font's chain. Rendered runs are cached across texts.
class TextLayout {
 public:
  struct Request {
    std::string text;
    const FontAsset* font = nullptr;
    int pixelSize = 24;
    float maxWidth = 0.0f;  // wrapping width in pixels; 0: no wrapping
    bool rightToLeft = false;
    HorizontalAlign align = HorizontalAlign::Left;
    bool render = true;  // false: measure only
  };
  // A laid-out run: its box (pixels from the layout's top-left) and its link, if any.
  struct Box {
    float x = 0, y = 0, width = 0, height = 0;
    int link = -1;
    std::string text;  // the run's characters, logical order
    bool rtl = false;
  };
  struct Link {
    std::string id;
    std::string text;
  };

  static TextLayout Build(const Request& request);
  // Layouts built so far (a text laid out again when it or its size changes).
  static std::uint64_t builtCount();
  // Drops every cached run picture (done when a scene replaces the others).
  static void ClearCache();
  static std::size_t cachedRuns();

  int width = 0;
  int height = 0;
  int lineCount = 0;
  std::shared_ptr<Texture2D> texture;  // white glyphs over transparent; nullptr when empty
  std::vector<Box> boxes;              // in visual order, line by line
  std::vector<Link> links;

  // The link whose run contains the point (layout pixels), or -1.
  int LinkAt(float x, float y) const;
};

}  // namespace engine
