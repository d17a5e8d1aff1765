#pragma once

#include <cstddef>
#include <string>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace engine {

class FontAsset;

// Opened fonts, one per file whatever the size: a face holds its tables, its shaping data and
// its glyph cache, and texts ask for many sizes. Whoever draws or measures with a font sets its
// size first (`Use`). Families are found through fontconfig. Fonts stay open for the life of the
// process (a handful of files).
class FontLibrary {
 public:
  // The font file fontconfig picks for a family (and style: "Bold"); empty when none (or only a
  // different family).
  static std::string FindFamily(const std::string& family, const std::string& style = {});
  // The file's font, set to `pixelSize`; nullptr when it does not open.
  static TTF_Font* Open(const std::string& file, int pixelSize);
  // Sets an open font to `pixelSize` (nothing to do when it is at that size already).
  static void Use(TTF_Font* font, int pixelSize);
  // Fonts opened so far (one per file).
  static std::size_t OpenCount();
  static bool IsOpen(const std::string& file);
};

// The same chain, opened only as far as the characters asked for need: text in one script
// never opens the other scripts' fonts (each open font at each size holds its tables and
// glyph caches in memory).
class FontChain {
 public:
  FontChain(const FontAsset& font, int pixelSize);
  int pixelSize() const { return pixelSize_; }
  // The first font of the chain that opens; nullptr when none does.
  TTF_Font* front();
  // The first font providing `c`; nullptr when none does.
  TTF_Font* Find(char32_t c);

 private:
  TTF_Font* At(std::size_t i);
  std::vector<std::string> files_;
  std::vector<TTF_Font*> fonts_;
  std::vector<bool> tried_;
  int pixelSize_;
  bool lastResort_ = false;
};

}  // namespace engine
