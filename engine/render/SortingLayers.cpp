/*
 * Keeps one process-wide ordered list of layer names, where a name's index is its sorting value.
 * Names match exactly, case included.
 */
#include "engine/render/SortingLayers.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<std::string>& Names() {
  static std::vector<std::string> n{"Default"};
  return n;
}
}  // namespace

int SortingLayers::ValueOf(std::string_view name) {
  auto& n = Names();
  auto it = std::find(n.begin(), n.end(), name);
  // This search succeeds because Set puts "Default" back into a list that lacks it.
  if (it == n.end()) it = std::find(n.begin(), n.end(), "Default");
  return static_cast<int>(it - n.begin());
}

bool SortingLayers::Exists(std::string_view name) {
  auto& n = Names();
  return std::find(n.begin(), n.end(), name) != n.end();
}

void SortingLayers::Set(std::vector<std::string> names) {
  // Added at the front, it sorts behind the rest: {"A", "B"} gives Default 0, A 1, B 2.
  if (std::find(names.begin(), names.end(), "Default") == names.end())
    names.insert(names.begin(), "Default");
  Names() = std::move(names);
}

const std::vector<std::string>& SortingLayers::names() {
  return Names();
}

}  // namespace engine
