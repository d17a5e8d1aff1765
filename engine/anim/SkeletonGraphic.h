#pragma once

#include <string_view>

#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonInstance.h"
#include "engine/serial/TypeRegistry.h"
#include "engine/ui/Graphic.h"

namespace engine {

// An animated skeleton on a canvas: one skeleton unit per UI unit, its origin at the
// rectangle's pivot. Scene fields: those of SkeletonInstance and Graphic ("color" tints).
class SkeletonGraphic : public Graphic {
 public:
  ENGINE_TYPE_NAME(SkeletonGraphic)
  void Visit(FieldVisitor& v) override;
  void Awake() override;
  void Update() override;

  void Initialize(bool overwrite = false);
  bool valid() const { return instance_.valid(); }
  SkeletonData* skeletonDataAsset() const { return instance_.data; }
  void SetSkeletonDataAsset(SkeletonData* data) { instance_.data = data; }
  Skeleton* skeleton() const { return instance_.skeleton(); }
  AnimationState* animationState() { return instance_.state(); }
  bool SetSkin(std::string_view name) { return instance_.SetSkin(name); }
  std::string& initialSkinName() { return instance_.initialSkinName; }
  float timeScale() const { return instance_.timeScale; }
  void SetTimeScale(float s) { instance_.timeScale = s; }
  bool unscaledTime() const { return instance_.unscaledTime; }
  void SetUnscaledTime(bool u) { instance_.unscaledTime = u; }
  // The tint is the graphic's colour.
  Color tint() const { return color; }
  void SetColor(const Color& c) { color = c; }
  void SetAlpha(float a) { color.a = a; }

  bool Raycast(glm::vec2, const Camera*) const override { return false; }
  void Draw(const UIDrawContext& context) override;
  bool DrawsInsideRect() const override { return false; }

 private:
  SkeletonInstance instance_;
};

}  // namespace engine
