/*
 * Fits root canvases to the screen and maps their space to pixels. OnEnable and OnDisable keep a
 * shared list of enabled canvases, from which SortedRootCanvases picks the roots in drawing order.
 * UpdateRoot derives size, place and scale from scaleFactor and eventCamera, and WorldToPixels
 * goes through that same camera, so the two agree only once UpdateRoot has run for the current
 * screen and camera.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/StableSort.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Canvas);

template <>
struct EnumNames<RenderMode> {
  static constexpr bool defined = true;
  static std::optional<RenderMode> Parse(const std::string& s) {
    if (s == "ScreenSpaceOverlay") return RenderMode::ScreenSpaceOverlay;
    if (s == "ScreenSpaceCamera") return RenderMode::ScreenSpaceCamera;
    if (s == "WorldSpace") return RenderMode::WorldSpace;
    // An unknown name gives no value rather than a default mode.
    return std::nullopt;
  }
};
template <>
struct EnumNames<ScaleMode> {
  static constexpr bool defined = true;
  static std::optional<ScaleMode> Parse(const std::string& s) {
    if (s == "ConstantPixelSize") return ScaleMode::ConstantPixelSize;
    if (s == "ScaleWithScreenSize") return ScaleMode::ScaleWithScreenSize;
    return std::nullopt;
  }
};

namespace {
// The list is a function-local static, so it is built on first use, whatever the order of static
// initialization.
std::vector<Canvas*>& Canvases() {
  static std::vector<Canvas*> list;
  return list;
}
}  // namespace

void Canvas::Visit(FieldVisitor& v) {
  Field(v, "renderMode", renderMode);
  Field(v, "worldCamera", worldCamera);
  Field(v, "planeDistance", planeDistance);
  Field(v, "sortingOrder", sortingOrder);
  Field(v, "uiScaleMode", uiScaleMode);
  Field(v, "referenceResolution", referenceResolution);
  Field(v, "matchWidthOrHeight", matchWidthOrHeight);
  Field(v, "scaleFactor", constantScale_);
}

void Canvas::Awake() {
  RectTransform::Ensure(gameObject());
}
void Canvas::OnEnable() {
  Canvases().push_back(this);
  UpdateRoot();
}
void Canvas::OnDisable() {
  std::erase(Canvases(), this);
}

const std::vector<Canvas*>& Canvas::allCanvases() {
  return Canvases();
}

RectTransform* Canvas::rectTransform() const {
  return dynamic_cast<RectTransform*>(gameObject()->transform());
}

bool Canvas::isRootCanvas() const {
  Transform* p = transform()->parent();
  // The search starts at the parent, as this object's own Canvas would otherwise be found and no
  // canvas would be a root.
  return !p || !p->gameObject()->GetComponentInParent<Canvas>();
}

float Canvas::scaleFactor() const {
  // A constant scale of zero or below counts as 1, which keeps UpdateRoot's division by the scale
  // valid.
  if (uiScaleMode != ScaleMode::ScaleWithScreenSize) return constantScale_ > 0 ? constantScale_ : 1;
  const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
  // Blend in log space, as scaling by width and by height should meet halfway geometrically.
  const float lw = std::log2(w / referenceResolution.x), lh = std::log2(h / referenceResolution.y);
  const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // A 1600x600 screen with an 800x600 reference gives lw 1 and lh 0; a match of 0.5 then yields
  // 2^0.5, about 1.41.
  return std::exp2(lw + (lh - lw) * m);
}

const Camera* Canvas::eventCamera() const {
  if (renderMode == RenderMode::ScreenSpaceOverlay) return nullptr;
  if (renderMode == RenderMode::ScreenSpaceCamera && !worldCamera) return nullptr;
  // World-space canvases take pointers through their camera, else the main one.
  return worldCamera ? worldCamera : Camera::main();
}

glm::mat4 Canvas::WorldToPixels() const {
  if (const Camera* cam = eventCamera()) return cam->WorldToTargetPixels();
  // Without a camera, world units are pixels with y up, so only y is flipped: on a 600 pixel high
  // screen, y 100 becomes 500.
  glm::mat4 m(1.0f);
  m[1][1] = -1.0f;
  m[3][1] = static_cast<float>(Screen::height());
  return m;
}

void Canvas::UpdateRoot() {
  if (renderMode == RenderMode::WorldSpace || !isRootCanvas()) return;
  RectTransform* rt = rectTransform();
  if (!rt) return;
  const float s = scaleFactor();
  const glm::vec2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  rt->SetAnchorMin({0, 0});
  rt->SetAnchorMax({0, 0});
  rt->SetPivot({0.5f, 0.5f});
  // The size is divided by the scale that is applied below, so the two cancel out and the
  // rectangle covers the whole screen.
  rt->SetSizeDelta(screen / s);
  const Camera* cam = eventCamera();
  glm::vec3 pos, scale;
  glm::quat rot(1, 0, 0, 0);
  if (!cam) {
    pos = glm::vec3(screen * 0.5f, 0.0f);
    scale = glm::vec3(s, s, s);
  } else {
    const Transform* ct = cam->transform();
    pos = ct->position() + ct->forward() * planeDistance;
    rot = ct->rotation();
    // An orthographic view is twice orthographicSize high. With size 5, a 1000 pixel screen and s
    // 2, the scale is 0.02 and the rectangle 500 units high, which makes 10 world units, the full
    // view.
    const float unitsPerPixel = 2.0f * cam->orthographicSize / std::max(1.0f, screen.y);
    scale = glm::vec3(s * unitsPerPixel);
  }
  if (rt->parent()) {
    // A canvas under a plain object still fills the screen.
    rt->SetPosition(pos);
  } else if (rt->localPosition() != pos) {
    rt->SetLocalPosition(pos);
  }
  if (rt->rotation() != rot) rt->SetRotation(rot);
  if (rt->localScale() != scale) rt->SetLocalScale(scale);
}

// Nested canvases are left out because walking their root's tree reaches them. The sort is stable,
// so canvases of equal order stay in the order they were enabled.
void Canvas::SortedRootCanvases(std::vector<Canvas*>& out) {
  out.clear();
  for (Canvas* c : Canvases())
    if (c->isActiveAndEnabled() && !c->IsDestroyPending() && c->isRootCanvas()) out.push_back(c);
  StableSortInPlace(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortingOrder < b->sortingOrder;
  });
}

}  // namespace engine
