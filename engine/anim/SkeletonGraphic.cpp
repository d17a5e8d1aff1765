/*
 * Shows a skeleton as a UI graphic, advancing its instance in Update and drawing it through
 * SkeletonDrawer with the canvas matrix and alpha.
 */
#include "engine/anim/SkeletonGraphic.h"

#include "engine/anim/SkeletonDrawer.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/UIDrawContext.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(SkeletonGraphic);

void SkeletonGraphic::Visit(FieldVisitor& v) {
  Graphic::Visit(v);
  instance_.Visit(v, false);
}

void SkeletonGraphic::Awake() {
  Graphic::Awake();
  // Set after the base Awake, and replaces any value the field held before.
  raycastTarget = false;
  Initialize(false);
}

void SkeletonGraphic::Initialize(bool overwrite) {
  instance_.Initialize(overwrite);
}

void SkeletonGraphic::Update() {
  instance_.Update(instance_.unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void SkeletonGraphic::Draw(const UIDrawContext& ctx) {
  if (!valid()) return;
  // Must precede the drawing call, which reads this tint while building the part list.
  skeleton()->color = color;
  const glm::mat4 toPx = ctx.worldToPixels * transform()->localToWorldMatrix();
  SkeletonDrawer::Draw(ctx.device, *skeleton(), toPx, ctx.alpha);
}

}  // namespace engine
