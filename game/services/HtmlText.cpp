/*
 * Reduces an HTML page to a title and a plain-text body in one pass, without building a tree. Text
 * and decoded references gather in a Collector, and a block tag ends the current line through
 * flush. The first non-empty line inside an h1 becomes the title and later lines join the body.
 * Comments, scripts, styles and the head are skipped whole, and other tags vanish without breaking
 * the line.
 */
#include "game/services/HtmlText.h"

#include <cctype>
#include <cstdint>

namespace zk {

namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

void AppendUtf8(std::string& out, std::uint32_t cp) {
  // Zero, surrogates and values past the Unicode range become U+FFFD, so the output stays valid
  // UTF-8. As an example of the three-byte form, U+20AC becomes E2 82 AC.
  if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Decodes the reference at `at` ('&'); returns the characters consumed, 0 when it is not one.
std::size_t DecodeEntity(std::string_view s, std::size_t at, std::string& out) {
  const std::size_t semi = s.find(';', at);
  // The length limit keeps a stray ampersand from pairing with a semicolon far along in the text.
  if (semi == std::string_view::npos || semi - at > 16) return 0;
  const std::string_view name = s.substr(at + 1, semi - at - 1);
  if (name.empty()) return 0;
  if (name[0] == '#') {
    std::uint32_t cp = 0;
    const bool hex = name.size() > 1 && (name[1] == 'x' || name[1] == 'X');
    const std::string_view digits = name.substr(hex ? 2 : 1);
    if (digits.empty()) return 0;
    for (char c : digits) {
      const int d = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                    : hex && std::isxdigit(static_cast<unsigned char>(c))
                        ? std::tolower(static_cast<unsigned char>(c)) - 'a' + 10
                        : -1;
      if (d < 0) return 0;
      cp = cp * (hex ? 16 : 10) + static_cast<std::uint32_t>(d);
      // Held just above the valid range so that a long run of digits cannot wrap round to a valid
      // character; AppendUtf8 then writes U+FFFD. For "&#x41;" the digits give 4 * 16 + 1 = 65,
      // "A", and 6 characters are consumed.
      if (cp > 0x10FFFF) cp = 0x110000;
    }
    AppendUtf8(out, cp);
    return semi - at + 1;
  }
  struct Named {
    const char* name;
    const char* text;
  };
  for (Named n : {Named{"amp", "&"}, Named{"lt", "<"}, Named{"gt", ">"}, Named{"quot", "\""},
                  Named{"apos", "'"}, Named{"nbsp", "\xC2\xA0"}, Named{"ndash", "\xE2\x80\x93"},
                  Named{"mdash", "\xE2\x80\x94"}, Named{"hellip", "\xE2\x80\xA6"}}) {
    if (name == n.name) {
      out += n.text;
      return semi - at + 1;
    }
  }
  return 0;
}

bool IsBlock(const std::string& tag) {
  for (const char* b : {"p", "h1", "h2", "h3", "h4", "li", "div", "br", "ul", "ol", "tr", "section",
                        "body", "title"})
    if (tag == b) return true;
  return false;
}

// Runs of white space become one space; a block ends its line.
class Collector {
 public:
  void Text(std::string_view t) {
    for (char c : t) {
      if (std::isspace(static_cast<unsigned char>(c))) {
        // Just noted here and written before the next visible character, so a line neither starts
        // nor ends with collapsed space.
        pendingSpace = !line.empty();
      } else {
        if (pendingSpace) line += ' ';
        pendingSpace = false;
        line += c;
      }
    }
  }
  // Decoded text skips the white-space folding, so a no-break space is kept as it is.
  void Raw(const std::string& t) {
    if (pendingSpace && !line.empty()) line += ' ';
    pendingSpace = false;
    line += t;
  }
  std::string EndLine() {
    std::string done = std::move(line);
    line.clear();
    pendingSpace = false;
    return done;
  }

 private:
  std::string line;
  bool pendingSpace = false;
};

}  // namespace

HtmlText HtmlToReadableText(std::string_view html) {
  HtmlText result;
  Collector current;
  bool inHeading1 = false;
  // The separator goes in front of the finished line and is chosen by the tag that ends it:
  // "<p>One</p><li>Two</li>" gives "One", one line break, "Two". Empty lines add nothing, so
  // adjacent block tags do not pile up breaks.
  auto flush = [&](bool blank) {
    std::string line = current.EndLine();
    if (line.empty()) return;
    if (inHeading1 && result.title.empty()) {
      result.title = line;
      return;
    }
    if (!result.body.empty()) result.body += blank ? "\n\n" : "\n";
    result.body += line;
  };
  std::size_t i = 0;
  while (i < html.size()) {
    const char c = html[i];
    if (c == '<') {
      if (html.compare(i, 4, "<!--") == 0) {
        const std::size_t end = html.find("-->", i + 4);
        // A comment that is never closed takes the rest of the page with it.
        i = end == std::string_view::npos ? html.size() : end + 3;
        continue;
      }
      const std::size_t end = html.find('>', i);
      // A "<" with no ">" after it ends the scan; the text gathered so far is still flushed below.
      if (end == std::string_view::npos) break;
      std::string_view inside = html.substr(i + 1, end - i - 1);
      const bool closing = !inside.empty() && inside[0] == '/';
      if (closing) inside.remove_prefix(1);
      std::size_t n = 0;
      while (n < inside.size() && std::isalnum(static_cast<unsigned char>(inside[n]))) ++n;
      const std::string tag = Lower(inside.substr(0, n));
      i = end + 1;
      if (!closing && (tag == "script" || tag == "style" || tag == "head")) {
        // Skip to the matching end tag: none of it is text to read.
        const std::string endTag = "</" + tag;
        std::size_t at = i;
        while (true) {
          at = html.find("</", at);
          if (at == std::string_view::npos) break;
          if (Lower(html.substr(at, endTag.size())) == endTag) break;
          at += 2;
        }
        if (at == std::string_view::npos) {
          i = html.size();
        } else {
          const std::size_t close = html.find('>', at);
          i = close == std::string_view::npos ? html.size() : close + 1;
        }
        continue;
      }
      if (IsBlock(tag)) {
        // Flushing comes before the heading flag changes: text ahead of "<h1>" still goes to the
        // body, and the text ended by "</h1>" still counts as heading.
        flush(tag != "br" && tag != "li");
        if (tag == "h1") inHeading1 = !closing;
      }
      continue;
    }
    if (c == '&') {
      std::string decoded;
      if (const std::size_t used = DecodeEntity(html, i, decoded)) {
        current.Raw(decoded);
        i += used;
        continue;
      }
    }
    // The search starts one past i, so an "&" that is no reference is kept as text and the loop
    // always moves forward.
    std::size_t next = html.find_first_of("<&", i + 1);
    if (next == std::string_view::npos) next = html.size();
    current.Text(html.substr(i, next - i));
    i = next;
  }
  flush(true);
  return result;
}

}  // namespace zk
