#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Named drawing layers, back to front. "Default" always exists; others come from the "render"
// section of the project settings ("sortingLayers": ["Background", "Default", ...]).
class SortingLayers {
 public:
  // Position in the list; an unknown name sorts as "Default".
  static int ValueOf(std::string_view name);
  static bool Exists(std::string_view name);
  static void Set(std::vector<std::string> names);
  static const std::vector<std::string>& names();
};

}  // namespace engine
