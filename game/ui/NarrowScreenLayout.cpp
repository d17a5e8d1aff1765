/*
 * Switches a panel between its authored layout and a narrow one by the screen's aspect ratio.
 * Awake keeps the authored place and scale, and Apply chooses between the two on enabling and
 * whenever LateUpdate sees a new screen size.
 */
#include "game/ui/NarrowScreenLayout.h"

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/RectTransform.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(NarrowScreenLayout);

void NarrowScreenLayout::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "maxAspect", maxAspect);
  engine::Field(v, "narrowPosition", narrowPosition);
  engine::Field(v, "narrowScale", narrowScale);
}

void NarrowScreenLayout::Awake() {
  // Both values must be saved before the first Apply, which overwrites them on the transform.
  if (auto* rt = dynamic_cast<engine::RectTransform*>(transform()))
    widePosition = rt->anchoredPosition();
  wideScale = transform()->localScale();
}

void NarrowScreenLayout::OnEnable() {
  seenWidth = -1;
  Apply();
}

void NarrowScreenLayout::LateUpdate() {
  // A window can be resized at any time; only a change of size lays the panel out again.
  if (engine::Screen::width() != seenWidth || engine::Screen::height() != seenHeight) Apply();
}

void NarrowScreenLayout::Apply() {
  seenWidth = engine::Screen::width();
  seenHeight = engine::Screen::height();
  if (seenWidth <= 0 || seenHeight <= 0) return;
  auto* rt = dynamic_cast<engine::RectTransform*>(transform());
  if (rt == nullptr) return;
  // 1280 by 960 is 1.33, narrow against 1.7; 1920 by 1080 is 1.78, wide. An aspect equal to
  // maxAspect counts as wide.
  narrow = static_cast<float>(seenWidth) / static_cast<float>(seenHeight) < maxAspect;
  rt->SetAnchoredPosition(narrow ? narrowPosition : widePosition);
  // Only x and y take the narrow scale; z keeps its authored value.
  rt->SetLocalScale(narrow ? glm::vec3(narrowScale, narrowScale, wideScale.z) : wideScale);
}

}  // namespace zk
