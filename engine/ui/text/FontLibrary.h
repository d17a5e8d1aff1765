#pragma once

#include <cstddef>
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
  // Fonts opened so far (one per file and size).
  static std::size_t OpenCount();
  // The chain of fonts for an asset at a size, all opened: its own font first, then the
  // fallbacks.
  static std::vector<TTF_Font*> Chain(const FontAsset& font, int pixelSize);
};

// The same chain, opened only as far as the characters asked for need: text in one script
// never opens the other scripts' fonts (each open font at each size holds its tables and
// glyph caches in memory).
class FontChain {
 public:
  FontChain(const FontAsset& font, int pixelSize);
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
