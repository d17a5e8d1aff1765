#pragma once

#include <optional>
#include <string_view>

#include "engine/serial/FieldVisitor.h"

namespace engine {

// How a force is applied: spread over the physics step, or at once as a change of momentum.
enum class ForceMode2D { Force = 0, Impulse = 1 };

template <>
struct EnumNames<ForceMode2D> {
  static constexpr bool defined = true;
  static std::optional<ForceMode2D> Parse(std::string_view s) {
    if (s == "Force") return ForceMode2D::Force;
    if (s == "Impulse") return ForceMode2D::Impulse;
    return std::nullopt;
  }
};

}  // namespace engine
