#pragma once

#include <optional>
#include <string_view>

#include "engine/serial/FieldVisitor.h"

namespace zk {

// The side a splash-screen character walks in from.
enum class EntrancePosition { Left = 0, Right = 1 };

}  // namespace zk

namespace engine {

template <>
struct EnumNames<zk::EntrancePosition> {
  static constexpr bool defined = true;
  static std::optional<zk::EntrancePosition> Parse(std::string_view s) {
    if (s == "Left") return zk::EntrancePosition::Left;
    if (s == "Right") return zk::EntrancePosition::Right;
    return std::nullopt;
  }
};

}  // namespace engine
