/*
 * Gives a template back to the asset database and marks it not loaded.
 */
#include "game/scenes/ManagedAsset.h"

#include "engine/serial/AssetDatabase.h"

namespace zk {

void ManagedAsset::Release() {
  if (!assetReference.empty()) engine::AssetDatabase::ReleaseTemplate(assetReference);
  State = AssetState::None;
}

}  // namespace zk
