#pragma once

#include <string>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace engine {

class FontAsset;

// Opened fonts by file and pixel size; families are found through fontconfig. Fonts stay open
// for the life of the process (a handful of files at a few sizes).
class FontLibrary {
 public:
  // The font file fontconfig picks for a family (and style: "Bold"); empty when none (or only a
  // different family).
  static std::string FindFamily(const std::string& family, const std::string& style = {});
  static TTF_Font* Open(const std::string& file, int pixelSize);
  // The chain of fonts for an asset at a size: its own font first, then the fallbacks.
  static std::vector<TTF_Font*> Chain(const FontAsset& font, int pixelSize);
};

}  // namespace engine
