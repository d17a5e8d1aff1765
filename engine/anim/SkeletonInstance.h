#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonData.h"

namespace engine {

class FieldVisitor;

// What the in-world and the on-screen skeleton components share: the data, the skeleton with
// its skin and tint, and an animation state that lives as long as the component, so
// subscriptions and the default mix survive re-initialising with other data.
class SkeletonInstance {
 public:
  SkeletonInstance();

  // Scene fields: "skeletonDataAsset", "initialSkinName", "startingAnimation", "startingLoop",
  // "timeScale", "unscaledTime" and, unless the owner has its own, "color".
  void Visit(FieldVisitor& v, bool withColor);

  // Builds the skeleton from the data (again when `overwrite`), sets the initial skin and the
  // starting animation. Without data the skeleton is empty and every call does nothing.
  void Initialize(bool overwrite);
  bool valid() const { return skeleton_ != nullptr && data != nullptr; }
  void Update(float delta);

  Skeleton* skeleton() const { return skeleton_.get(); }
  AnimationState* state() { return &state_; }
  bool SetSkin(std::string_view name);
  Color color() const;
  void SetColor(const Color& c);

  SkeletonData* data = nullptr;
  std::string initialSkinName;
  std::string startingAnimation;
  bool startingLoop = false;
  float timeScale = 1;
  bool unscaledTime = false;
  Color tint = Color::white();

 private:
  std::unique_ptr<Skeleton> skeleton_;
  AnimationState state_;
  const SkeletonData* built_ = nullptr;
};

}  // namespace engine
