/*
 * Turns marked-up text into positioned runs and, on request, one texture. Build strips the markup,
 * splits paragraphs at newlines, cuts each into runs of equal level, font, script and link, wraps
 * them into lines and puts each line's pieces in visual order. Measuring and drawing go through
 * one shared run cache under the same keys. Fonts are shared too and carry their current size,
 * direction and script, so the cache sets these before it measures or renders a run.
 */
#include "engine/ui/text/TextLayout.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fribidi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <list>
#include <unordered_map>

#include "engine/core/SceneManager.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/text/FontAsset.h"
#include "engine/ui/text/FontLibrary.h"
#include "engine/ui/text/TextMarkup.h"

namespace engine {

namespace {

enum class Script { Common, Latin, Arabic, Hebrew };

// Digits, spaces and punctuation come out as Common and later take the script of their neighbours.
// The last range, 0x370 to 0x52F, is Greek and Cyrillic, which are grouped with Latin here.
Script ScriptOf(char32_t c) {
  if ((c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) ||
      (c >= 0x08A0 && c <= 0x08FF) || (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF))
    return Script::Arabic;
  if ((c >= 0x0590 && c <= 0x05FF) || (c >= 0xFB1D && c <= 0xFB4F)) return Script::Hebrew;
  if ((c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || (c >= 0xC0 && c <= 0x24F) ||
      (c >= 0x370 && c <= 0x52F))
    return Script::Latin;
  return Script::Common;
}

const char* ScriptTag(Script s) {
  switch (s) {
    case Script::Arabic:
      return "Arab";
    case Script::Hebrew:
      return "Hebr";
    case Script::Latin:
      return "Latn";
    case Script::Common:
      break;
  }
  return "Zyyy";
}

// One run of a paragraph: same level, font, script and link.
struct Run {
  std::size_t begin, end;
  int level;
  TTF_Font* font;
  Script script;
  int link;
};

// Rendered runs by font, size, direction, script and text; least recently used go first. A scene
// that replaces the others lays out texts of its own: the runs of the screens left behind go.
class RunCache {
 public:
  // The cache owns the surface. It stays null while a run has only been measured.
  struct Entry {
    SDL_Surface* surface = nullptr;
    int width = 0;
  };
  RunCache() {
    // Only a scene loaded in Single mode clears the cache; other load modes leave it as it is.
    SceneManager::sceneLoaded.Add(this, [this](Scene*, LoadSceneMode mode) {
      if (mode == LoadSceneMode::Single) Clear();
    });
  }
  ~RunCache() {
    SceneManager::sceneLoaded.Remove(this);
    Clear();
  }
  std::size_t size() const { return order_.size(); }
  // Looks up a run, or measures it and, with `render`, draws it in white. The returned reference
  // points into a list node, so it holds until that node is evicted or the cache is cleared; read
  // it before asking for more runs.
  const Entry& Get(TTF_Font* font, int px, bool rtl, Script script, const std::string& utf8,
                   bool render) {
    std::string key;
    key.reserve(utf8.size() + 24);
    // The raw bytes of the pointer and size come first at a fixed length, so the text that follows
    // cannot be mistaken for them.
    key.append(reinterpret_cast<const char*>(&font), sizeof(font));
    key.append(reinterpret_cast<const char*>(&px), sizeof(px));
    key.push_back(rtl ? 'r' : 'l');
    key.push_back(static_cast<char>('0' + static_cast<int>(script)));
    key += utf8;
    auto it = map_.find(key);
    // An entry that was only measured does not satisfy a request to render; it falls through and
    // is replaced below with one that has a surface.
    if (it != map_.end() && (it->second->second.surface || !render)) {
      // splice moves the node to the front without copying it, so the iterator kept in map_ stays
      // valid.
      order_.splice(order_.begin(), order_, it->second);
      return it->second->second;
    }
    Entry e;
    FontLibrary::Use(font, px);
    // Direction and script are state of the shared font, left over from whichever run used it
    // last, so they are set before each measurement.
    TTF_SetFontDirection(font, rtl ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    TTF_SetFontScriptName(font, ScriptTag(script));
    int w = 0, h = 0;
    TTF_SizeUTF8(font, utf8.c_str(), &w, &h);
    e.width = w;
    if (render && !utf8.empty())
      e.surface = TTF_RenderUTF8_Blended(font, utf8.c_str(), {255, 255, 255, 255});
    if (it != map_.end()) {
      if (it->second->second.surface) SDL_FreeSurface(it->second->second.surface);
      it->second->second = e;
      order_.splice(order_.begin(), order_, it->second);
      return it->second->second;
    }
    order_.emplace_front(key, e);
    map_[key] = order_.begin();
    // The new entry sits at the front and eviction takes from the back, so the one about to be
    // returned survives.
    while (order_.size() > kLimit) {
      auto& last = order_.back();
      if (last.second.surface) SDL_FreeSurface(last.second.surface);
      // The map entry goes first because its key is read from the node that pop_back destroys.
      map_.erase(last.first);
      order_.pop_back();
    }
    return order_.front().second;
  }
  void Clear() {
    for (auto& [k, e] : order_)
      if (e.surface) SDL_FreeSurface(e.surface);
    order_.clear();
    map_.clear();
  }

 private:
  static constexpr std::size_t kLimit = 1024;
  std::list<std::pair<std::string, Entry>> order_;
  std::unordered_map<std::string, std::list<std::pair<std::string, Entry>>::iterator> map_;
};

RunCache& Cache() {
  static RunCache c;
  return c;
}

// A Common character stays with the previous font if that font has it, so the space between two
// Arabic words does not split the run. When no font has the character, the previous or front font
// is used anyway, so each character gets a font.
TTF_Font* PickFont(FontChain& chain, char32_t c, TTF_Font* previous) {
  if (previous && ScriptOf(c) == Script::Common && TTF_GlyphIsProvided32(previous, c))
    return previous;
  if (TTF_Font* f = chain.Find(c)) return f;
  return previous ? previous : chain.front();
}

struct Piece {
  std::size_t begin, end;
  const Run* run;
};

// Measures text[b, e) as part of `run`, through the cache and without rendering. An odd level
// means right to left, hence the test of the low bit.
float Width(const std::u32string& text, const Run& run, int px, std::size_t b, std::size_t e) {
  if (e <= b) return 0.0f;
  const std::string utf8 = Utf32ToUtf8(text.substr(b, e - b));
  return static_cast<float>(
      Cache().Get(run.font, px, run.level & 1, run.script, utf8, false).width);
}

}  // namespace

void TextLayout::ClearCache() {
  Cache().Clear();
}

std::size_t TextLayout::cachedRuns() {
  return Cache().size();
}

// Edges count as inside, so where two boxes touch, the earlier one wins.
int TextLayout::LinkAt(float x, float y) const {
  for (const Box& b : boxes)
    if (b.link >= 0 && x >= b.x && x <= b.x + b.width && y >= b.y && y <= b.y + b.height)
      return b.link;
  return -1;
}

namespace {
std::uint64_t g_built = 0;
}

std::uint64_t TextLayout::builtCount() {
  return g_built;
}

// Boxes are filled in two passes. The first gives them x and width line by line; the second adds
// y, height and the alignment offset, which need the line height and the widest line of the whole
// text.
TextLayout TextLayout::Build(const Request& req) {
  ++g_built;
  TextLayout out;
  const FontAsset& fontAsset = req.font ? *req.font : *FontAsset::Default();
  // A requested size of 24 with a font scale of 1.1 gives 26.4, rounded to 26.
  const int px = std::clamp(
      static_cast<int>(std::lround(static_cast<float>(req.pixelSize) * fontAsset.scale)), 1, 512);
  FontChain chain(fontAsset, px);
  // Without an openable font the layout stays empty, with no lines or links. Past this point
  // front() is non-null, which PickFont and the line metrics rely on.
  if (!chain.front()) return out;
  const TextMarkup markup = TextMarkup::Parse(req.text);
  for (auto& l : markup.links)
    out.links.push_back({l.id, Utf32ToUtf8(markup.text.substr(l.begin, l.end - l.begin))});
  const std::u32string& text = markup.text;
  // The vectors run in parallel: index i in each describes the same run, in visual order. Together
  // they hold what is needed to ask the cache for it again.
  struct Line {
    std::vector<Box> boxes;
    std::vector<TTF_Font*> fonts;
    std::vector<std::string> utf8;
    std::vector<bool> rtl;
    std::vector<Script> scripts;
    float width = 0;
  };
  std::vector<Line> lines;

  std::size_t paraStart = 0;
  // With <= an empty text still makes one line, and "a\n" makes two, the second empty.
  while (paraStart <= text.size()) {
    std::size_t paraEnd = text.find(U'\n', paraStart);
    if (paraEnd == std::u32string::npos) paraEnd = text.size();
    const std::size_t n = paraEnd - paraStart;
    // Bidi levels of the paragraph.
    std::vector<FriBidiLevel> levels(n, req.rightToLeft ? 1 : 0);
    if (n > 0) {
      std::vector<FriBidiChar> chars(text.begin() + static_cast<long>(paraStart),
                                     text.begin() + static_cast<long>(paraEnd));
      std::vector<FriBidiCharType> types(n);
      std::vector<FriBidiBracketType> brackets(n);
      fribidi_get_bidi_types(chars.data(), static_cast<FriBidiStrIndex>(n), types.data());
      fribidi_get_bracket_types(chars.data(), static_cast<FriBidiStrIndex>(n), types.data(),
                                brackets.data());
      FriBidiParType dir = req.rightToLeft ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR;
      // Returns 0 on failure; the whole paragraph then takes its base level, 0 or 1.
      if (!fribidi_get_par_embedding_levels_ex(
              types.data(), brackets.data(), static_cast<FriBidiStrIndex>(n), &dir, levels.data()))
        std::fill(levels.begin(), levels.end(), req.rightToLeft ? 1 : 0);
    }
    // Runs.
    std::vector<Run> runs;
    TTF_Font* prevFont = nullptr;
    Script prevScript = Script::Common;
    for (std::size_t i = 0; i < n; ++i) {
      const std::size_t at = paraStart + i;
      const char32_t c = text[at];
      TTF_Font* f = PickFont(chain, c, prevFont);
      Script s = ScriptOf(c);
      // A Common character continues the script before it, so "abc, def" stays one Latin run if
      // level, font and link agree.
      if (s == Script::Common) s = prevScript;
      int link = -1;
      for (std::size_t k = 0; k < markup.links.size(); ++k)
        if (at >= markup.links[k].begin && at < markup.links[k].end) link = static_cast<int>(k);
      const int level = levels[i];
      if (!runs.empty() && runs.back().level == level && runs.back().font == f &&
          runs.back().link == link &&
          (runs.back().script == s || runs.back().script == Script::Common)) {
        runs.back().end = at + 1;
        // A run that began with Common characters takes the first real script that joins it: in
        // "(abc" the bracket starts a Common run and the "a" makes it Latin.
        if (runs.back().script == Script::Common) runs.back().script = s;
      } else {
        runs.push_back({at, at + 1, level, f, s, link});
      }
      prevFont = f;
      prevScript = s;
    }
    // Width of a logical range.
    auto rangeWidth = [&](std::size_t b, std::size_t e) {
      float w = 0;
      for (const Run& r : runs) {
        const std::size_t rb = std::max(b, r.begin), re = std::min(e, r.end);
        if (rb < re) w += Width(text, r, px, rb, re);
      }
      return w;
    };
    // Greedy word wrap: break after spaces.
    std::vector<std::pair<std::size_t, std::size_t>> lineRanges;
    if (req.maxWidth > 0 && n > 0) {
      std::size_t lineBegin = paraStart, lastBreak = std::u32string::npos;
      for (std::size_t i = paraStart; i < paraEnd; ++i) {
        const bool space = text[i] == U' ';
        // Suppose the limit is 100 and "aa bb cc" measures 70 up to "bb" and 110 in full. At the
        // last "c" the line is cut at the space after "bb", and the next one starts at "cc". With
        // no break point on the line, an overlong word stays whole and runs past the limit.
        if (!space && (i + 1 == paraEnd || text[i + 1] == U' ')) {
          // End of a word: does the line still fit?
          if (rangeWidth(lineBegin, i + 1) > req.maxWidth && lastBreak != std::u32string::npos) {
            lineRanges.emplace_back(lineBegin, lastBreak);
            lineBegin = lastBreak;
            while (lineBegin < paraEnd && text[lineBegin] == U' ') ++lineBegin;
            // The old break now lies before the new line's start and must not be used again.
            lastBreak = std::u32string::npos;
          }
        }
        if (space) lastBreak = i;
      }
      lineRanges.emplace_back(lineBegin, paraEnd);
    } else {
      lineRanges.emplace_back(paraStart, paraEnd);
    }
    for (auto [lb, le] : lineRanges) {
      while (le > lb && text[le - 1] == U' ') --le;  // trailing spaces take no room
      // Pieces point into `runs`, which no longer grows, so the pointers hold.
      std::vector<Piece> pieces;
      for (const Run& r : runs) {
        const std::size_t b = std::max(lb, r.begin), e = std::min(le, r.end);
        if (b < e) pieces.push_back({b, e, &r});
      }
      // Reorder (rule L2): from the highest level down to the lowest odd one, reverse every
      // maximal sequence at that level or above.
      int maxLevel = 0, minOdd = 1000;
      for (auto& p : pieces) {
        maxLevel = std::max(maxLevel, p.run->level);
        if (p.run->level & 1) minOdd = std::min(minOdd, p.run->level);
      }
      // For runs A B C D E at levels 0 1 2 1 0, the pass at level 2 reverses C alone and the pass
      // at level 1 turns B C D into D C B, giving A D C B E. Characters inside a run keep logical
      // order; the font direction takes care of them. With no odd level, minOdd stays at 1000 and
      // nothing moves.
      for (int lvl = maxLevel; lvl >= minOdd && lvl > 0; --lvl) {
        for (std::size_t i = 0; i < pieces.size();) {
          if (pieces[i].run->level < lvl) {
            ++i;
            continue;
          }
          std::size_t j = i;
          while (j < pieces.size() && pieces[j].run->level >= lvl) ++j;
          std::reverse(pieces.begin() + static_cast<long>(i),
                       pieces.begin() + static_cast<long>(j));
          i = j;
        }
      }
      Line line;
      float x = 0;
      for (auto& p : pieces) {
        const std::string utf8 = Utf32ToUtf8(text.substr(p.begin, p.end - p.begin));
        const bool rtl = p.run->level & 1;
        // Measured only; pictures are made further down, and only if the request wants them.
        const auto& e = Cache().Get(p.run->font, px, rtl, p.run->script, utf8, false);
        Box b;
        b.x = x;
        b.width = static_cast<float>(e.width);
        b.link = p.run->link;
        b.text = utf8;
        b.rtl = rtl;
        x += b.width;
        line.boxes.push_back(b);
        line.fonts.push_back(p.run->font);
        line.utf8.push_back(utf8);
        line.rtl.push_back(rtl);
        line.scripts.push_back(p.run->script);
      }
      line.width = x;
      lines.push_back(std::move(line));
    }
    paraStart = paraEnd + 1;
  }

  // Line metrics from the fonts this text uses (a tall fallback font only counts when used).
  int lineSkip = 0, ascent = 0;
  std::vector<TTF_Font*> used;
  for (auto& l : lines) used.insert(used.end(), l.fonts.begin(), l.fonts.end());
  // A text without any runs, such as an empty one, still gets its line height from the front font.
  if (used.empty()) used.push_back(chain.front());
  for (TTF_Font* f : used) {
    // Metrics depend on the font's current size, which another text may have changed.
    FontLibrary::Use(f, px);
    // Some fonts give their descent with the wrong sign, which would make lines overlap and
    // clip the glyphs: a line is never less than ascent plus descent.
    lineSkip =
        std::max({lineSkip, TTF_FontLineSkip(f), TTF_FontAscent(f) + std::abs(TTF_FontDescent(f))});
    ascent = std::max(ascent, TTF_FontAscent(f));
  }
  FontLibrary::Use(chain.front(), px);
  const int lineHeight = std::max(lineSkip, TTF_FontHeight(chain.front()));
  float maxW = 0;
  for (auto& l : lines) maxW = std::max(maxW, l.width);
  out.width = static_cast<int>(std::ceil(maxW));
  out.lineCount = static_cast<int>(lines.size());
  out.height = lineHeight * out.lineCount;
  for (std::size_t li = 0; li < lines.size(); ++li) {
    Line& l = lines[li];
    // Lines are aligned within the widest line, not within maxWidth: if that is 200 wide, a line
    // of 150 moves by 25 when centred and by 50 when right-aligned.
    const float slack = maxW - l.width;
    const float offset = req.align == HorizontalAlign::Center  ? slack * 0.5f
                         : req.align == HorizontalAlign::Right ? slack
                                                               : 0.0f;
    for (auto& b : l.boxes) {
      b.x += offset;
      b.y = static_cast<float>(li) * static_cast<float>(lineHeight);
      b.height = static_cast<float>(lineHeight);
    }
  }
  if (req.render && out.width > 0 && out.height > 0) {
    SDL_Surface* canvas =
        SDL_CreateRGBSurfaceWithFormat(0, out.width, out.height, 32, SDL_PIXELFORMAT_RGBA32);
    if (canvas) {
      SDL_FillRect(canvas, nullptr, 0);
      for (auto& l : lines)
        for (std::size_t i = 0; i < l.boxes.size(); ++i) {
          // The key matches the one used for measuring, so this adds the surface to that entry if
          // it is still cached.
          const auto& e = Cache().Get(l.fonts[i], px, l.rtl[i], l.scripts[i], l.utf8[i], true);
          if (!e.surface) continue;
          // A cache hit does not touch the font, so its size has to be set before its ascent is
          // read.
          FontLibrary::Use(l.fonts[i], px);
          // Runs share the baseline of the tallest font.
          const int y = static_cast<int>(l.boxes[i].y) + ascent - TTF_FontAscent(l.fonts[i]);
          SDL_Rect dst{static_cast<int>(std::lround(l.boxes[i].x)), y, e.surface->w, e.surface->h};
          SDL_SetSurfaceBlendMode(e.surface, SDL_BLENDMODE_BLEND);
          SDL_BlitSurface(e.surface, nullptr, canvas, &dst);
          // Links are underlined, so that a reader sees what can be tapped.
          if (l.boxes[i].link >= 0) {
            // At 32 pixels the underline is 2 thick and starts 3 below the baseline; the lower
            // bound of 1 keeps it visible at small sizes.
            const int thickness = std::max(1, px / 16);
            SDL_Rect line{dst.x, static_cast<int>(l.boxes[i].y) + ascent + std::max(1, px / 10),
                          static_cast<int>(std::lround(l.boxes[i].width)), thickness};
            SDL_FillRect(canvas, &line, SDL_MapRGBA(canvas->format, 255, 255, 255, 255));
          }
        }
      out.texture = Texture2D::Create(out.width, out.height);
      SDL_LockSurface(canvas);
      // Copied row by row because an SDL surface may pad its rows, giving the two buffers
      // different pitches.
      for (int y = 0; y < out.height; ++y)
        std::memcpy(out.texture->data() + static_cast<std::size_t>(y) * out.texture->pitch(),
                    static_cast<const std::uint8_t*>(canvas->pixels) +
                        static_cast<std::size_t>(y) * static_cast<std::size_t>(canvas->pitch),
                    out.texture->pitch());
      SDL_UnlockSurface(canvas);
      SDL_FreeSurface(canvas);
      out.texture->Apply();
    }
  }
  // Boxes are moved out last, since the drawing above still reads them from the lines.
  for (auto& l : lines)
    for (auto& b : l.boxes) out.boxes.push_back(std::move(b));
  return out;
}

}  // namespace engine
