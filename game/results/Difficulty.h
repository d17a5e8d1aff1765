/*
 * Defines the difficulty levels and turns their names in serialised data into values.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/serial/FieldVisitor.h"

namespace zk {

// Race difficulty; there is no value 0.
enum class Difficulty : std::int32_t { Easy = 1, Medium = 2, Hard = 3 };

}  // namespace zk

template <>
struct engine::EnumNames<zk::Difficulty> {
  static constexpr bool defined = true;
  static std::optional<zk::Difficulty> Parse(std::string_view s) {
    if (s == "Easy") return zk::Difficulty::Easy;
    if (s == "Medium") return zk::Difficulty::Medium;
    if (s == "Hard") return zk::Difficulty::Hard;
    // Matching is exact and case-sensitive, so "hard" or an unknown name yields no value instead
    // of a default level.
    return std::nullopt;
  }
};
