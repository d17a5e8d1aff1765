#pragma once

#include <string_view>

#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonInstance.h"
#include "engine/render/Renderer.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {

// An animated skeleton in the world, drawn by the cameras like a sprite (sorting layer and
// order). `scale` world units per skeleton unit. Advances in Update on game time (real time
// with unscaledTime). Scene fields: those of SkeletonInstance and Renderer, plus "scale".
class SkeletonAnimation : public Renderer {
 public:
  ENGINE_TYPE_NAME(SkeletonAnimation)
  SkeletonAnimation();
  ~SkeletonAnimation() override;
  void Visit(FieldVisitor& v) override;
  void Awake() override;
  void Update() override;

  // Builds the skeleton from its data; again with other data when `overwrite` (re-initialise).
  void Initialize(bool overwrite = false) { instance_.Initialize(overwrite); }
  bool valid() const { return instance_.valid(); }
  SkeletonData* skeletonDataAsset() const { return instance_.data; }
  void SetSkeletonDataAsset(SkeletonData* data) { instance_.data = data; }
  Skeleton* skeleton() const { return instance_.skeleton(); }
  AnimationState* animationState() { return instance_.state(); }
  // Unknown skins are ignored (false).
  bool SetSkin(std::string_view name) {
    preloaded_ = false;  // the new skin's pictures load ahead too
    return instance_.SetSkin(name);
  }
  std::string& initialSkinName() { return instance_.initialSkinName; }
  float timeScale() const { return instance_.timeScale; }
  void SetTimeScale(float s) { instance_.timeScale = s; }
  bool unscaledTime() const { return instance_.unscaledTime; }
  void SetUnscaledTime(bool u) { instance_.unscaledTime = u; }
  Color color() const { return instance_.color(); }
  void SetColor(const Color& c) { instance_.SetColor(c); }
  void SetAlpha(float a) { SetColor(color().WithAlpha(a)); }

  float scale = 0.01f;

  Bounds bounds() const override;
  bool CullingRect(glm::vec2& min, glm::vec2& max) const override;
  void Draw(const RenderContext& context) override;

 protected:
  void Preload(RenderDevice& device) override;

 private:
  SkeletonInstance instance_;
};

}  // namespace engine
