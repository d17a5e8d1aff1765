#pragma once

#include <optional>
#include <string>

namespace zk {

// One fitted part of a saved vehicle. Convention for every saved record: a
// std::optional member is a member that the format lets be null; an empty optional is written by
// leaving the member out, and an absent or null member reads as an empty optional.
struct PartSave {
  int slot = 0;                   // "slot": part-slot number on the body
  std::optional<std::string> id;  // "id": part item id

  bool operator==(const PartSave&) const = default;
};

}  // namespace zk
