#pragma once

#include <string>
#include <vector>

#include "engine/serial/DataAsset.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {

// A font by id (the asset's name): assets/data/FontAsset/<Name>.json holds the family to ask the
// system's font configuration for ("family", with an optional "style" such as "Bold"), an
// optional font file of the app package ("file",
// used before the family), and the families tried in order for characters the main font lacks
// ("fallbacks", e.g. an Arabic and a Hebrew family).
class FontAsset : public DataAsset {
 public:
  ENGINE_TYPE_NAME(FontAsset)
  void Visit(FieldVisitor& v) override;

  std::string family = "Noto Sans";
  std::string style;
  // Glyphs are drawn at this multiple of the size a text asks for: evens out fonts whose letters
  // run larger than others' at the same size.
  float scale = 1.0f;
  std::string file;
  std::vector<std::string> fallbacks{"Noto Sans Arabic", "Noto Sans Hebrew", "DejaVu Sans"};

  // The font used when a text names none.
  static FontAsset* Default();
};

}  // namespace engine
