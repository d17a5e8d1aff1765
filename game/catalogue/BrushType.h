#pragma once

#include <optional>
#include <string_view>

#include "engine/serial/FieldVisitor.h"

namespace zk {

// Whether a brush paints colour or stamps a sticker.
enum class BrushType { Paint = 0, Sticker = 1 };

}  // namespace zk

namespace engine {

template <>
struct EnumNames<zk::BrushType> {
  static constexpr bool defined = true;
  static std::optional<zk::BrushType> Parse(std::string_view s) {
    if (s == "Paint") return zk::BrushType::Paint;
    if (s == "Sticker") return zk::BrushType::Sticker;
    return std::nullopt;
  }
};

}  // namespace engine
