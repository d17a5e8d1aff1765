#pragma once

namespace zk {

// The product's name and version as shown to players and written into logs.
struct GameInfo {
  static const char* ProductName();
  static const char* Version();
};

}  // namespace zk
