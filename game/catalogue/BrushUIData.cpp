#include "game/catalogue/BrushUIData.h"

#include "engine/render/Sprite.h"

namespace zk {

void BrushUIData::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "layers", layers);
  // By hand: the elements of a vector<bool> are not plain bools.
  std::size_t n = layersToTint.size();
  if (v.BeginList("layersToTint", n)) {
    if (v.IsReading()) layersToTint.assign(n, false);
    for (std::size_t i = 0; i < n; ++i) {
      bool tint = layersToTint[i];
      engine::Field(v, "", tint);
      layersToTint[i] = tint;
    }
    v.EndList();
  }
  engine::Field(v, "scale", scale);
}

}  // namespace zk
