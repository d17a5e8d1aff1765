/*
 * Builds a skeleton from its data asset and plays animations on it. Initialize creates the
 * skeleton and starts the first animation, then each Update advances the state and writes the
 * result into the pose. The state outlives every rebuilt skeleton.
 */
#include "engine/anim/SkeletonInstance.h"

#include "engine/serial/FieldVisitor.h"

namespace engine {

SkeletonInstance::SkeletonInstance() = default;

void SkeletonInstance::Visit(FieldVisitor& v, bool withColor) {
  Field(v, "skeletonDataAsset", data);
  Field(v, "initialSkinName", initialSkinName);
  Field(v, "startingAnimation", startingAnimation);
  Field(v, "startingLoop", startingLoop);
  Field(v, "timeScale", timeScale);
  Field(v, "unscaledTime", unscaledTime);
  if (withColor) Field(v, "color", tint);
}

void SkeletonInstance::Initialize(bool overwrite) {
  // Without `overwrite`, a repeat call returns early only while the data is unchanged; assigning
  // other data makes the next call rebuild.
  if (skeleton_ && !overwrite && built_ == data) return;
  const bool firstData = built_ == nullptr && data != nullptr;
  state_.SetData(data);
  if (firstData && state_.defaultMix() == 0) state_.SetDefaultMix(data->defaultMix);
  skeleton_ = std::make_unique<Skeleton>(data);
  skeleton_->color = tint;
  built_ = data;
  if (!data) return;
  if (!initialSkinName.empty()) skeleton_->SetSkin(initialSkinName);
  if (!startingAnimation.empty()) state_.SetAnimation(0, startingAnimation, startingLoop);
  // Applied here too, so the pose already shows the starting animation before the first Update.
  state_.Apply(skeleton_->pose);
}

void SkeletonInstance::Update(float delta) {
  if (!valid()) return;
  state_.Update(delta * timeScale);
  state_.Apply(skeleton_->pose);
}

bool SkeletonInstance::SetSkin(std::string_view name) {
  return skeleton_ && skeleton_->SetSkin(name);
}

Color SkeletonInstance::color() const {
  return skeleton_ ? skeleton_->color : tint;
}

void SkeletonInstance::SetColor(const Color& c) {
  tint = c;
  if (skeleton_) skeleton_->color = c;
}

}  // namespace engine
