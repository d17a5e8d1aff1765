#pragma once

#include <limits>
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace zk {

// Sizes its own box (and, by default, the text's) to the text inside it, within a minimum and
// a maximum, plus padding: a label or a bubble that grows with a long word in another language.
// Scene fields: "Text", "ResizeTextObject", "Padding", "MaxSize", "MinSize", "ControlAxes"
// ("None", "Horizontal", "Vertical", "Both").
class TextSizer : public engine::Component {
 public:
  ENGINE_TYPE_NAME(TextSizer)
  void Visit(engine::FieldVisitor& v) override;

  enum class Mode { None = 0, Horizontal = 1, Vertical = 2, Both = 3 };

  engine::Text* Text = nullptr;
  bool ResizeTextObject = true;
  glm::vec2 Padding{0.0f, 0.0f};
  glm::vec2 MaxSize{1000.0f, std::numeric_limits<float>::infinity()};
  glm::vec2 MinSize{0.0f, 0.0f};
  Mode ControlAxes = Mode::Both;

  // Takes the settings afresh and sizes again on the next frame.
  void Refresh();
  float MinX() const;
  float MinY() const;
  float MaxX() const;
  float MaxY() const;

 protected:
  void Start() override;
  void Update() override;

 private:
  bool Controls(Mode axis) const {
    return (static_cast<int>(ControlAxes) & static_cast<int>(axis)) != 0;
  }
  glm::vec2 OwnSize() const;

  std::string lastText;
  Mode lastAxes = Mode::Both;
  glm::vec2 lastSize{-1.0f, -1.0f};
  bool forceRefresh = true;
  bool textMissing = true;
  engine::RectTransform* textRect = nullptr;
  engine::RectTransform* ownRect = nullptr;
};

}  // namespace zk
