#pragma once

#include <string>
#include <string_view>

namespace zk {

// The readable text of a simple HTML page, for showing a shipped page with the game's own text
// layout: the first heading as the title, then headings, paragraphs and list items as lines, with
// tags dropped and character references decoded. Scripts, styles and the head are left out.
struct HtmlText {
  std::string title;
  std::string body;
};

HtmlText HtmlToReadableText(std::string_view html);

}  // namespace zk
