/*
 * Returns the product name and version as string literals compiled into the program.
 */
#include "game/GameInfo.h"

namespace zk {

const char* GameInfo::ProductName() {
  return "zoomkin 2";
}
const char* GameInfo::Version() {
  return "0.1.0";
}

}  // namespace zk
