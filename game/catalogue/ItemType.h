#pragma once

#include <optional>
#include <string_view>

#include "engine/serial/FieldVisitor.h"

namespace zk {

// The kind of a catalogue item; authored on each item (the event shop picks its icon by it).
enum class ItemType { Helmet = 0, Wheel = 1, Paint = 2, Sticker = 3, Part = 4, VehicleBody = 5 };

}  // namespace zk

namespace engine {

template <>
struct EnumNames<zk::ItemType> {
  static constexpr bool defined = true;
  static std::optional<zk::ItemType> Parse(std::string_view s) {
    using zk::ItemType;
    if (s == "Helmet") return ItemType::Helmet;
    if (s == "Wheel") return ItemType::Wheel;
    if (s == "Paint") return ItemType::Paint;
    if (s == "Sticker") return ItemType::Sticker;
    if (s == "Part") return ItemType::Part;
    if (s == "VehicleBody") return ItemType::VehicleBody;
    return std::nullopt;
  }
};

}  // namespace engine
