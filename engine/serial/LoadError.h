#pragma once

#include <string>
#include <vector>

namespace engine {

// One problem found in a file: where (file and JSON path) and why.
struct LoadError {
  std::string file;
  std::string path;  // JSON pointer, e.g. /objects/0/components/1/speed
  std::string reason;
  std::string ToString() const { return file + ": " + (path.empty() ? "/" : path) + ": " + reason; }
};

using LoadErrors = std::vector<LoadError>;

}  // namespace engine
