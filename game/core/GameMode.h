/*
 * Defines the two race modes with fixed numbers and parses them from their exact, case-sensitive
 * names; other text yields an empty optional.
 */
#pragma once

#include <optional>
#include <string_view>

#include "engine/serial/FieldVisitor.h"

namespace zk {

enum class GameMode { SingleRace = 0, Cup = 1 };

}  // namespace zk

template <>
struct engine::EnumNames<zk::GameMode> {
  static constexpr bool defined = true;
  static std::optional<zk::GameMode> Parse(std::string_view s) {
    if (s == "SingleRace") return zk::GameMode::SingleRace;
    if (s == "Cup") return zk::GameMode::Cup;
    return std::nullopt;
  }
};
