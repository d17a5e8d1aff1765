#include "game/demo/ShotPath.h"

namespace zk {

std::string ShotPath(const std::string& file, const std::string& what) {
  const std::size_t slash = file.find_last_of('/');
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  std::size_t dot = file.rfind('.');
  // A dot that starts the name (".png", a hidden file) is no extension.
  if (dot == std::string::npos || dot <= nameStart) dot = file.size();
  std::string out = file;
  out.insert(dot, what);
  return out;
}

}  // namespace zk
