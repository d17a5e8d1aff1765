/*
 * Finds font files through fontconfig and keeps one open SDL_ttf font per file, changing its size
 * on demand instead of opening it again. Lookups and opens, failed ones included, are remembered
 * in process-wide tables. A FontChain turns a font asset into an ordered list of files and opens
 * them one at a time as characters need them. Because fonts are shared, a size set for one text
 * stays in force until the next Use.
 */
#include "engine/ui/text/FontLibrary.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <map>
#include <unordered_map>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/ui/text/FontAsset.h"

namespace engine {

namespace {
struct Library {
  std::unordered_map<std::string, std::string> families;
  // By file path; a null value records a file that failed to open.
  std::map<std::string, TTF_Font*> fonts;
  std::unordered_map<TTF_Font*, int> sizes;  // each font's size now
  bool ttfReady = false;
  // Open for the life of the process, closed at its exit so leak checkers see a clean end.
  ~Library() {
    for (auto& [key, font] : fonts)
      if (font != nullptr) TTF_CloseFont(font);
    if (ttfReady) TTF_Quit();
    FcFini();
  }
};
Library& L() {
  static Library l;
  return l;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}
}  // namespace

std::string FontLibrary::FindFamily(const std::string& family, const std::string& style) {
  // Family and style form one fontconfig pattern that also serves as the table key, such as "Noto
  // Sans:style=Bold".
  const std::string key = style.empty() ? family : family + ":style=" + style;
  auto it = L().families.find(key);
  if (it != L().families.end()) return it->second;
  std::string path;
  if (FcInit()) {
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(key.c_str()));
    // Both substitutions have to come before FcFontMatch, which expects a completed pattern.
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(nullptr, pat, &result)) {
      FcChar8* file = nullptr;
      FcChar8* got = nullptr;
      // fontconfig always answers with something; only take it when the family is the one asked.
      if (FcPatternGetString(match, FC_FAMILY, 0, &got) == FcResultMatch &&
          Lower(reinterpret_cast<const char*>(got)) == Lower(family) &&
          FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
        path = reinterpret_cast<const char*>(file);
      // `got` and `file` point into the match, so the path has been copied out before this frees
      // them.
      FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
  }
  if (path.empty()) Log::Warning("font family \"" + key + "\" is not installed");
  // An empty path is stored too, so a missing family is looked up and warned about once.
  L().families[key] = path;
  return path;
}

TTF_Font* FontLibrary::Open(const std::string& file, int pixelSize) {
  if (file.empty()) return nullptr;
  if (!L().ttfReady) {
    if (TTF_Init() != 0) return nullptr;
    L().ttfReady = true;
  }
  auto it = L().fonts.find(file);
  if (it != L().fonts.end()) {
    Use(it->second, pixelSize);
    return it->second;
  }
  TTF_Font* f = TTF_OpenFont(file.c_str(), pixelSize);
  if (!f) {
    Log::Warning(file + ": cannot open font: " + TTF_GetError());
  } else {
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    L().sizes[f] = pixelSize;
  }
  // Stored even when null: later calls return nullptr at once instead of trying the file again.
  L().fonts[file] = f;
  return f;
}

void FontLibrary::Use(TTF_Font* font, int pixelSize) {
  if (font == nullptr) return;
  auto it = L().sizes.find(font);
  if (it == L().sizes.end() || it->second == pixelSize) return;
  // A new size drops the font's glyph cache; runs already rendered stay in the layout cache.
  if (TTF_SetFontSize(font, pixelSize) != 0) {
    Log::Warning(std::string("cannot set a font's size: ") + TTF_GetError());
    // The recorded size is left as it was, so the next Use tries again.
    return;
  }
  it->second = pixelSize;
}

bool FontLibrary::IsOpen(const std::string& file) {
  auto it = L().fonts.find(file);
  return it != L().fonts.end() && it->second != nullptr;
}

std::size_t FontLibrary::OpenCount() {
  std::size_t n = 0;
  for (const auto& [key, font] : L().fonts)
    if (font != nullptr) ++n;
  return n;
}

FontChain::FontChain(const FontAsset& font, int pixelSize) : pixelSize_(pixelSize) {
  // Skips empty paths and repeats; two families that resolve to the same file take one place, that
  // of the earlier one.
  auto add = [&](std::string file) {
    if (!file.empty() && std::find(files_.begin(), files_.end(), file) == files_.end())
      files_.push_back(std::move(file));
  };
  if (!font.file.empty()) add(Application::ResolveAssetPath(font.file));
  add(FontLibrary::FindFamily(font.family, font.style));
  for (auto& fam : font.fallbacks) add(FontLibrary::FindFamily(fam));
  fonts_.assign(files_.size(), nullptr);
  tried_.assign(files_.size(), false);
}

// Opens entry `i` on first request and remembers the outcome, null included.
TTF_Font* FontChain::At(std::size_t i) {
  if (!tried_[i]) {
    tried_[i] = true;
    fonts_[i] = FontLibrary::Open(files_[i], pixelSize_);
  }
  return fonts_[i];
}

TTF_Font* FontChain::front() {
  for (std::size_t i = 0; i < files_.size(); ++i)
    if (TTF_Font* f = At(i)) return f;
  if (!lastResort_) {
    // Nothing of the asset opens: the font every desktop has.
    lastResort_ = true;
    const std::string file = FontLibrary::FindFamily("DejaVu Sans");
    if (!file.empty()) {
      // The three vectors share one index and must grow together. From here on Find searches this
      // file as well.
      files_.push_back(file);
      fonts_.push_back(nullptr);
      tried_.push_back(false);
      return At(files_.size() - 1);
    }
  }
  return nullptr;
}

// Searches in chain order and opens files on the way, stopping at the first that has the glyph, so
// later files stay closed.
TTF_Font* FontChain::Find(char32_t c) {
  for (std::size_t i = 0; i < files_.size(); ++i)
    if (TTF_Font* f = At(i); f && TTF_GlyphIsProvided32(f, c)) return f;
  return nullptr;
}

}  // namespace engine
