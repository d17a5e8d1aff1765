/*
 * Keeps one static table of layer names and turns names into indices, indices into names and name
 * lists into bit masks. Unnamed slots hold an empty string, and an index outside the table reads
 * as empty or is ignored.
 */
#include "engine/core/Layers.h"

namespace engine {

std::array<std::string, Layers::kCount>& Layers::names() {
  static std::array<std::string, kCount> table = [] {
    std::array<std::string, kCount> t;
    t[0] = "Default";
    t[1] = "TransparentFX";
    t[2] = "Ignore Raycast";
    t[4] = "Water";
    t[5] = "UI";
    return t;
  }();
  return table;
}

int Layers::NameToLayer(std::string_view name) {
  // Without this an empty name would match the first unnamed slot, 3 by default.
  if (name.empty()) return -1;
  for (int i = 0; i < kCount; ++i)
    if (names()[static_cast<std::size_t>(i)] == name) return i;
  return -1;
}

const std::string& Layers::LayerToName(int layer) {
  static const std::string none;
  if (layer < 0 || layer >= kCount) return none;
  return names()[static_cast<std::size_t>(layer)];
}

void Layers::SetName(int layer, std::string name) {
  if (layer >= 0 && layer < kCount) names()[static_cast<std::size_t>(layer)] = std::move(name);
}

std::uint32_t Layers::GetMask(const std::vector<std::string>& list) {
  std::uint32_t mask = 0;
  // With the default names, "Water" and "UI" give 1 << 4 | 1 << 5, which is 48.
  for (auto& n : list)
    if (int l = NameToLayer(n); l >= 0) mask |= 1u << l;
  return mask;
}

void Layers::ResetToDefaults() {
  auto& t = names();
  for (auto& n : t) n.clear();
  t[0] = "Default";
  t[1] = "TransparentFX";
  t[2] = "Ignore Raycast";
  t[4] = "Water";
  t[5] = "UI";
}

}  // namespace engine
