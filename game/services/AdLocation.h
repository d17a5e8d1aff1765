#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/serial/FieldVisitor.h"

namespace zk {

// Where a rewarded-ad offer is made: after painting in the workshop, or after a race.
enum class AdLocation : std::int32_t { Make = 0, Race = 1 };

}  // namespace zk

template <>
struct engine::EnumNames<zk::AdLocation> {
  static constexpr bool defined = true;
  static std::optional<zk::AdLocation> Parse(std::string_view s) {
    if (s == "Make") return zk::AdLocation::Make;
    if (s == "Race") return zk::AdLocation::Race;
    return std::nullopt;
  }
};
