/*
 * Reads a level's descriptive fields and reports the template its race needs; the world link is
 * not visited here.
 */
#include "game/results/LevelData.h"

namespace zk {

void LevelData::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "levelName", levelName);
  engine::Field(v, "analyticsName", analyticsName);
  engine::Field(v, "isLocked", isLocked);
  engine::Field(v, "levelType", levelType);
  engine::Field(v, "assetTemplate", assetTemplate);
}

void LevelData::AppendAssetReferences(std::vector<std::string>& references) const {
  // An empty name means there is no template, so no blank entry reaches the list.
  if (!assetTemplate.empty()) references.push_back(assetTemplate);
}

ENGINE_REGISTER_ASSET(LevelData);

}  // namespace zk
