/*
 * An orthographic camera that converts between world, viewport and pixel positions. Enabled
 * cameras sit in one shared list, which main searches by tag. The conversions share the same
 * extents: orthographicSize is half the visible height, and multiplying it by the aspect gives
 * half the width. Pixel sizes come from the target texture when there is one, otherwise from the
 * screen.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Camera);

namespace {
std::vector<Camera*>& Cameras() {
  static std::vector<Camera*> list;
  return list;
}
}  // namespace

template <>
struct EnumNames<CameraClearFlags> {
  static constexpr bool defined = true;
  static std::optional<CameraClearFlags> Parse(const std::string& s) {
    if (s == "SolidColor") return CameraClearFlags::SolidColor;
    if (s == "Nothing") return CameraClearFlags::Nothing;
    return std::nullopt;
  }
};

void Camera::Visit(FieldVisitor& v) {
  Field(v, "orthographicSize", orthographicSize);
  Field(v, "depth", depth);
  Field(v, "backgroundColor", backgroundColor);
  Field(v, "clearFlags", clearFlags);
  // The mask travels as a signed 32-bit value: all bits set is written as -1, and reading casts -1
  // back to 0xFFFFFFFF.
  std::int64_t mask = static_cast<std::int32_t>(cullingMask);
  Field(v, "cullingMask", mask);
  if (v.IsReading()) cullingMask = static_cast<std::uint32_t>(mask);
  // Layer names, when present as an array, override the numeric mask read just before, so this
  // must stay after it.
  if (v.IsReading() && v.Peek("cullingLayers") == ValueKind::Array) {
    std::vector<std::string> names;
    Field(v, "cullingLayers", names);
    cullingMask = Layers::GetMask(names);
  }
  Field(v, "nearClipPlane", nearClipPlane);
  Field(v, "farClipPlane", farClipPlane);
}

void Camera::OnEnable() {
  Cameras().push_back(this);
}
void Camera::OnDisable() {
  std::erase(Cameras(), this);
}

// With several tagged cameras the one enabled earliest wins; null when no enabled camera has the
// tag.
Camera* Camera::main() {
  for (Camera* c : Cameras())
    if (c->CompareTag("MainCamera")) return c;
  return nullptr;
}

const std::vector<Camera*>& Camera::allCameras() {
  return Cameras();
}

int Camera::pixelWidth() const {
  return target_ ? target_->width() : Screen::width();
}
int Camera::pixelHeight() const {
  return target_ ? target_->height() : Screen::height();
}
float Camera::aspect() const {
  return static_cast<float>(pixelWidth()) / static_cast<float>(std::max(1, pixelHeight()));
}

// Viewport (0.5, 0.5) is the centre. With size 5 and aspect 2, (1, 1) lies 10 to the right and 5
// up; z is the distance along forward.
glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& vp) const {
  const Transform* t = transform();
  const float halfH = orthographicSize, halfW = orthographicSize * aspect();
  return t->position() + t->right() * ((vp.x * 2.0f - 1.0f) * halfW) +
         t->up() * ((vp.y * 2.0f - 1.0f) * halfH) + t->forward() * vp.z;
}

// Undoes ViewportToWorldPoint: with the same camera, 10 to the right gives 10 / 20 + 0.5 = 1.
glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
  const Transform* t = transform();
  const glm::vec3 d = world - t->position();
  const float halfH = orthographicSize, halfW = orthographicSize * aspect();
  return {glm::dot(d, t->right()) / (2.0f * halfW) + 0.5f,
          glm::dot(d, t->up()) / (2.0f * halfH) + 0.5f, glm::dot(d, t->forward())};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& s) const {
  return ViewportToWorldPoint(
      {s.x / static_cast<float>(pixelWidth()), s.y / static_cast<float>(pixelHeight()), s.z});
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  const glm::vec3 vp = WorldToViewportPoint(world);
  return {vp.x * static_cast<float>(pixelWidth()), vp.y * static_cast<float>(pixelHeight()), vp.z};
}

// Rays share the camera's forward direction, as the projection is orthographic; only the start on
// the near plane varies.
Ray Camera::ScreenPointToRay(const glm::vec3& screen) const {
  return {ScreenToWorldPoint({screen.x, screen.y, nearClipPlane}), transform()->forward()};
}

glm::mat4 Camera::WorldToTargetPixels() const {
  const Transform* t = transform();
  const float w = static_cast<float>(pixelWidth()), h = static_cast<float>(pixelHeight());
  const float halfH = orthographicSize, halfW = orthographicSize * aspect();
  const glm::vec3 r = t->right(), u = t->up(), f = t->forward(), p = t->position();
  // Rows: x_px = (dot(d, r) / halfW + 1) * w / 2, y_px = (1 - dot(d, u) / halfH) * h / 2.
  glm::mat4 view(1.0f);
  // glm indexes columns first, so each column takes one component of the three axes.
  view[0] = glm::vec4(r.x, u.x, f.x, 0);
  view[1] = glm::vec4(r.y, u.y, f.y, 0);
  view[2] = glm::vec4(r.z, u.z, f.z, 0);
  view[3] = glm::vec4(-glm::dot(r, p), -glm::dot(u, p), -glm::dot(f, p), 1);
  glm::mat4 toPx(1.0f);
  toPx[0][0] = w / (2.0f * halfW);
  // Negative because target pixels count y downwards, unlike WorldToScreenPoint. With h 1080 and
  // halfH 5, a point 5 up gives -540 + 540 = 0, the top row.
  toPx[1][1] = -h / (2.0f * halfH);
  toPx[3][0] = w * 0.5f;
  toPx[3][1] = h * 0.5f;
  return toPx * view;
}

void Camera::Render() {
  // Does nothing when there is no render system.
  if (auto* rs = RenderSystem::instance()) rs->RenderCameraNow(*this);
}

}  // namespace engine
