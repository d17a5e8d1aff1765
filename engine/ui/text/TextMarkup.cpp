/*
 * Converts between UTF-8 and UTF-32 and strips tags from a text while noting where its links fall.
 * Parse works on code points, so link ranges index characters of the cleaned text, not bytes of
 * the input. Basic formatting tags are dropped without effect, and unknown tags stay as plain
 * text.
 */
#include "engine/ui/text/TextMarkup.h"

namespace engine {

std::u32string Utf8ToUtf32(const std::string& s) {
  std::u32string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // The number of continuation bytes the lead byte announces: 0xC3 gives 1, 0xE2 gives 2, and a
    // stray continuation byte gives -1.
    int n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (n < 0 || i + static_cast<std::size_t>(n) >= s.size() + (n == 0 ? 1 : 0)) {
      out.push_back(0xFFFD);  // a broken byte stands for one replacement character
      ++i;
      continue;
    }
    // Keeps the payload bits of the lead byte. For 0xC3 0xA9 that is 3, and the loop makes (3 <<
    // 6) | 0x29 = 0xE9.
    char32_t cp = n == 0 ? c : (c & (0x3F >> n));
    bool ok = true;
    for (int k = 1; k <= n; ++k) {
      const unsigned char cc = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
      if ((cc >> 6) != 2) ok = false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      // Moves on by one byte only, so a valid character right after a broken lead byte is still
      // read.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<std::size_t>(n) + 1;
  }
  return out;
}

std::string Utf32ToUtf8(const std::u32string& s) {
  std::string out;
  out.reserve(s.size());
  for (char32_t c : s) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

namespace {
bool StartsWith(const std::u32string& s, std::size_t at, std::u32string_view p) {
  return s.compare(at, p.size(), p.data(), p.size()) == 0;
}
}  // namespace

TextMarkup TextMarkup::Parse(const std::string& utf8) {
  const std::u32string in = Utf8ToUtf32(utf8);
  TextMarkup m;
  m.text.reserve(in.size());
  // Index of the link still open, or -1.
  int open = -1;
  for (std::size_t i = 0; i < in.size(); ++i) {
    if (in[i] == U'<') {
      const std::size_t close = in.find(U'>', i);
      if (close != std::u32string::npos) {
        const std::u32string tag = in.substr(i + 1, close - i - 1);
        if (StartsWith(tag, 0, U"link=")) {
          std::u32string id = tag.substr(5);
          if (id.size() >= 2 && (id.front() == U'"' || id.front() == U'\'') &&
              id.back() == id.front())
            id = id.substr(1, id.size() - 2);
          // Links do not nest: a new one ends the one before it at this point.
          if (open >= 0) m.links[static_cast<std::size_t>(open)].end = m.text.size();
          m.links.push_back({Utf32ToUtf8(id), m.text.size(), m.text.size()});
          open = static_cast<int>(m.links.size()) - 1;
          i = close;
          continue;
        }
        if (tag == U"/link") {
          if (open >= 0) m.links[static_cast<std::size_t>(open)].end = m.text.size();
          open = -1;
          i = close;
          continue;
        }
        if (tag == U"br" || tag == U"br/") {
          m.text.push_back(U'\n');
          i = close;
          continue;
        }
        if (tag == U"b" || tag == U"/b" || tag == U"i" || tag == U"/i" || tag == U"u" ||
            tag == U"/u" || tag == U"/color" || StartsWith(tag, 0, U"color=")) {
          i = close;
          continue;
        }
      }
    }
    // Reached by ordinary characters and also by a "<" that has no ">" or starts an unknown tag.
    m.text.push_back(in[i]);
  }
  // A link never closed runs to the end of the text.
  if (open >= 0) m.links[static_cast<std::size_t>(open)].end = m.text.size();
  return m;
}

}  // namespace engine
