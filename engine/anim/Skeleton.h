#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>

#include "engine/anim/SkeletonData.h"
#include "engine/anim/SkeletonPose.h"
#include "engine/core/Color.h"

namespace engine {

// One posed instance of skeleton data: its skin, its tint and the pose the animation state
// last applied.
class Skeleton {
 public:
  explicit Skeleton(const SkeletonData* data = nullptr);

  const SkeletonData* data() const { return data_; }
  // Unknown names change nothing and return false.
  bool SetSkin(std::string_view name);
  const std::string& skinName() const { return skinName_; }
  void SetToSetupPose();

  Color color = Color::white();
  SkeletonPose pose;

  // A part ready to draw: `transform` maps the part's unit square ([-0.5, 0.5]², centred on its
  // pivot) into skeleton space (y up).
  struct DrawPart {
    int part = 0;
    glm::mat3 transform{1.0f};
    SkeletonData::Shape shape = SkeletonData::Shape::Rect;
    Color color;
    const std::string* sprite = nullptr;  // empty or null: the shape
  };
  // Visible parts in drawing order; the list is kept by the skeleton and rebuilt on each call,
  // so drawing every frame allocates nothing.
  const std::vector<DrawPart>& BuildDrawList() const;
  // Every picture a part may show with the current skin, hidden parts too (for loading ahead).
  template <class F>
  void ForEachSpriteName(F&& f) const {
    if (!data_) return;
    for (std::size_t i = 0; i < data_->parts.size(); ++i) {
      const std::string* sprite = &data_->parts[i].sprite;
      if (skin_)
        for (const auto& sp : skin_->parts)
          if (sp.partIndex == static_cast<int>(i) && sp.sprite) sprite = &*sp.sprite;
      if (!sprite->empty()) f(*sprite);
    }
  }
  // The skeleton-space position of a part's pivot (for tests and attachment points).
  glm::vec2 PartPosition(std::string_view part) const;

 private:
  const std::vector<glm::mat3>& WorldMatrices() const;
  const SkeletonData* data_ = nullptr;
  mutable std::vector<glm::mat3> world_;
  mutable std::vector<DrawPart> drawList_;
  const SkeletonData::Skin* skin_ = nullptr;
  std::string skinName_;
};

}  // namespace engine
