/*
 * Defines the types that the serialization tests read from JSON. Each Visit pairs a key in the
 * file with a member, and the same kind of call serves numbers, nested structs, lists and
 * references.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/serial/DataAsset.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/serial/Template.h"
#include "engine/serial/TypeRegistry.h"

namespace serial_test {

enum class Size { Small = 0, Big = 1 };

// Not registered: it is read as a list element inside Probe, through its own Visit.
struct Point {
  std::string label;
  glm::vec2 at{0.0f};
  void Visit(engine::FieldVisitor& v) {
    Field(v, "label", label);
    Field(v, "at", at);
  }
};

class Palette : public engine::DataAsset {
 public:
  ENGINE_TYPE_NAME(Palette)
  engine::Color main;
  // Written in the file as asset names, and held as plain pointers that own nothing.
  std::vector<Palette*> related;
  void Visit(engine::FieldVisitor& v) override {
    Field(v, "main", main);
    Field(v, "related", related);
  }
};

class Probe : public engine::Component {
 public:
  ENGINE_TYPE_NAME(Probe)
  int count = 0;
  float speed = 0.0f;
  bool flag = false;
  std::string text;
  Size size = Size::Small;
  glm::vec3 offset{0.0f};
  engine::Color tint;
  std::vector<Point> points;
  // Optional, so that a limit never given can be told from a limit of 0.
  std::optional<int> limit;
  // Given by id in the file; null until a reference is resolved.
  Probe* peer = nullptr;
  engine::Ref<engine::GameObject> target;
  engine::Transform* anchor = nullptr;
  Palette* palette = nullptr;
  engine::Template* spawn = nullptr;
  void Visit(engine::FieldVisitor& v) override {
    Field(v, "count", count);
    Field(v, "speed", speed);
    Field(v, "flag", flag);
    Field(v, "text", text);
    Field(v, "size", size);
    Field(v, "offset", offset);
    Field(v, "tint", tint);
    Field(v, "points", points);
    Field(v, "limit", limit);
    Field(v, "peer", peer);
    Field(v, "target", target);
    Field(v, "anchor", anchor);
    Field(v, "palette", palette);
    Field(v, "spawn", spawn);
  }
};

}  // namespace serial_test

// Lets Size be written by name. The match is exact, so "big" gives nullopt just as "Huge" does.
template <>
struct engine::EnumNames<serial_test::Size> {
  static constexpr bool defined = true;
  static std::optional<serial_test::Size> Parse(const std::string& s) {
    if (s == "Small") return serial_test::Size::Small;
    if (s == "Big") return serial_test::Size::Big;
    return std::nullopt;
  }
};
