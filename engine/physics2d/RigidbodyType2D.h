/*
 * Lists the kinds of body and turns their text names into values; matching is exact and
 * case-sensitive, and an unknown name gives nullopt rather than a default kind.
 */
#pragma once

#include <optional>
#include <string_view>

#include "engine/serial/FieldVisitor.h"

namespace engine {

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };

template <>
struct EnumNames<RigidbodyType2D> {
  static constexpr bool defined = true;
  static std::optional<RigidbodyType2D> Parse(std::string_view s) {
    if (s == "Dynamic") return RigidbodyType2D::Dynamic;
    if (s == "Kinematic") return RigidbodyType2D::Kinematic;
    if (s == "Static") return RigidbodyType2D::Static;
    return std::nullopt;
  }
};

}  // namespace engine
