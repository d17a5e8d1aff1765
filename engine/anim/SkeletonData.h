#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Color.h"
#include "engine/serial/DataAsset.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {

class FieldVisitor;

// A character made of simple parts (rectangles, ellipses or sprites) in a parent chain, with
// skins that recolour or swap parts, and animations that key the parts' offsets over time and
// carry named events. File: assets/data/SkeletonData/<name>.json.
class SkeletonData : public DataAsset {
 public:
  ENGINE_TYPE_NAME(SkeletonData)

  enum class Shape { Rect, Ellipse };
  enum class Property { X, Y, Rotation, ScaleX, ScaleY, Scale, Alpha };

  struct Part {
    std::string name;
    std::string parent;  // empty: the root
    std::string shape = "rect";
    glm::vec2 size{10.0f, 10.0f};
    glm::vec2 position{0.0f};  // of its pivot (the centre), relative to the parent's pivot
    float rotation = 0;        // degrees, counter-clockwise
    Color color = Color::white();
    std::string sprite;  // drawn instead of the shape when the renderer has it
    void Visit(FieldVisitor& v);
    // Resolved on load.
    int parentIndex = -1;
    Shape shapeKind = Shape::Rect;
  };
  struct SkinPart {
    std::string part;
    std::optional<Color> color;
    std::optional<std::string> sprite;
    bool hidden = false;
    void Visit(FieldVisitor& v);
    int partIndex = -1;
  };
  struct Skin {
    std::string name;
    std::vector<SkinPart> parts;
    void Visit(FieldVisitor& v);
  };
  struct EventKey {
    std::string name;
    float time = 0;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
    void Visit(FieldVisitor& v);
  };
  struct Timeline {
    std::string part;
    std::string property;         // x, y, rotation, scaleX, scaleY, scale, alpha
    std::vector<glm::vec2> keys;  // (time, value), by time; linear between keys
    bool smooth = false;          // sine in-out between keys instead of linear
    void Visit(FieldVisitor& v);
    int partIndex = -1;
    Property propertyKind = Property::X;
    // The value at `time` (held before the first and after the last key).
    float Sample(float time) const;
  };
  struct Animation {
    std::string name;
    float duration = 0;
    std::vector<EventKey> events;  // by time
    std::vector<Timeline> timelines;
    void Visit(FieldVisitor& v);
  };

  void Visit(FieldVisitor& v) override;
  void OnLoaded() override;

  const Animation* FindAnimation(std::string_view name) const;
  const Skin* FindSkin(std::string_view name) const;
  int FindPart(std::string_view name) const;

  glm::vec2 size{200.0f, 200.0f};  // the bounds an on-screen graphic fits
  float defaultMix = 0;
  std::vector<Part> parts;  // parents before children; drawn in this order
  std::vector<Skin> skins;
  std::vector<Animation> animations;
};

}  // namespace engine
