#pragma once

namespace zk {

// The version probe read first from any save file.
struct SaveVersionCheck {
  int saveVersion = 0;  // absent reads as 0

  bool operator==(const SaveVersionCheck&) const = default;
};

}  // namespace zk
