/*
 * Defines the kinds of level and reads them by name; a name other than the exact "Normal" gives no
 * value.
 */
#pragma once

#include <optional>
#include <string_view>

#include "engine/serial/FieldVisitor.h"

namespace zk {

enum class LevelType { Normal = 0 };

}  // namespace zk

template <>
struct engine::EnumNames<zk::LevelType> {
  static constexpr bool defined = true;
  static std::optional<zk::LevelType> Parse(std::string_view s) {
    if (s == "Normal") return zk::LevelType::Normal;
    return std::nullopt;
  }
};
