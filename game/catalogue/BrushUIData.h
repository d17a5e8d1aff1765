#pragma once

#include <vector>

#include "engine/serial/FieldVisitor.h"

namespace engine {
class Sprite;
}

namespace zk {

// How a brush looks in a carousel: pictures drawn on top of each other, each tinted with the
// brush's colour or not.
struct BrushUIData {
  std::vector<engine::Sprite*> layers;
  std::vector<bool> layersToTint;  // one per layer
  float scale = 1.0f;

  void Visit(engine::FieldVisitor& v);
  // Whether the layer at `index` takes the brush's colour (a layer without a flag does not).
  bool TintsLayer(std::size_t index) const {
    return index < layersToTint.size() && layersToTint[index];
  }
};

}  // namespace zk
