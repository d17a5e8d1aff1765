#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The 32 named layers objects sit on (physics and cameras filter by them).
class Layers {
 public:
  static constexpr int kCount = 32;
  // -1 when no layer has that name.
  static int NameToLayer(std::string_view name);
  static const std::string& LayerToName(int layer);
  static void SetName(int layer, std::string name);
  // Bit mask of the named layers; unknown names are left out.
  static std::uint32_t GetMask(const std::vector<std::string>& names);
  static void ResetToDefaults();

 private:
  static std::array<std::string, kCount>& names();
};

}  // namespace engine
