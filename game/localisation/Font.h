#pragma once

#include <string>

#include "engine/serial/FieldVisitor.h"
#include "engine/ui/text/FontAsset.h"

namespace zk {

// A font the localiser can swap to: `name` is the font id used in the localisation JSON's
// "fonts" member.
struct Font {
  std::string name;
  engine::FontAsset* fontAsset = nullptr;

  const std::string& Name() const { return name; }
  engine::FontAsset* FontAsset() const { return fontAsset; }

  void Visit(engine::FieldVisitor& v) {
    engine::Field(v, "name", name);
    engine::Field(v, "fontAsset", fontAsset);
  }
};

}  // namespace zk
