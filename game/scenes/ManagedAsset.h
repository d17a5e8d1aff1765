#pragma once

#include <cstdint>
#include <string>

namespace zk {

enum class AssetState : std::int32_t { None = 0, Loading = 1, Loaded = 2, Failed = 3 };

// One large asset (a track template) loaded on demand and released when no longer needed.
class ManagedAsset {
 public:
  AssetState State = AssetState::None;
  std::string assetReference;  // the template's name in the asset catalogue

  const std::string& RuntimeKey() const { return assetReference; }
  bool IsLoading() const { return State == AssetState::Loading; }
  bool IsLoaded() const { return State == AssetState::Loaded; }
  bool IsFailed() const { return State == AssetState::Failed; }
  bool IsNotLoaded() const { return State == AssetState::None || State == AssetState::Failed; }
  void Release();
};

}  // namespace zk
