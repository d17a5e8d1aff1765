/*
 * Ties a font description to its serialized fields and supplies one shared default, built on first
 * use from the header's initial values.
 */
#include "engine/ui/text/FontAsset.h"

#include "engine/serial/FieldVisitor.h"

namespace engine {

ENGINE_REGISTER_ASSET(FontAsset);

void FontAsset::Visit(FieldVisitor& v) {
  Field(v, "family", family);
  Field(v, "style", style);
  Field(v, "scale", scale);
  Field(v, "file", file);
  Field(v, "fallbacks", fallbacks);
}

FontAsset* FontAsset::Default() {
  static FontAsset f;
  return &f;
}

}  // namespace engine
