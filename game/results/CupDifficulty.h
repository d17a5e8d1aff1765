#pragma once

#include <optional>
#include <string_view>

#include "engine/serial/FieldVisitor.h"

namespace zk {

// A cup's label only: every cup race runs at Difficulty::Hard.
enum class CupDifficulty { easy = 0, medium = 1, hard = 2 };

}  // namespace zk

template <>
struct engine::EnumNames<zk::CupDifficulty> {
  static constexpr bool defined = true;
  static std::optional<zk::CupDifficulty> Parse(std::string_view s) {
    if (s == "easy") return zk::CupDifficulty::easy;
    if (s == "medium") return zk::CupDifficulty::medium;
    if (s == "hard") return zk::CupDifficulty::hard;
    return std::nullopt;
  }
};
