#pragma once

#include <string>
#include <vector>

namespace engine {

// Text with its markup taken out: <link="id">...</link> spans (ids for tap targets) are kept
// as ranges; <b>, <i>, <u>, <color=...> and their closing tags are dropped; <br> is a new line.
// Anything else in angle brackets stays as written.
struct TextMarkup {
  struct Link {
    std::string id;
    std::size_t begin = 0;  // code point range in `text`
    std::size_t end = 0;
  };
  std::u32string text;
  std::vector<Link> links;

  static TextMarkup Parse(const std::string& utf8);
};

std::u32string Utf8ToUtf32(const std::string& s);
std::string Utf32ToUtf8(const std::u32string& s);

}  // namespace engine
