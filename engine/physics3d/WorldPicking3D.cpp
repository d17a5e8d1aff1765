// Pointer events reach world objects through their 3D picking colliders (part and wheel slots).
#include "engine/core/GameObject.h"
#include "engine/physics3d/Collider.h"
#include "engine/physics3d/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/WorldRaycasters.h"

namespace engine {

namespace {
void Pick3D(const Camera& camera, glm::vec2 screen, std::vector<RaycastResult>& out) {
  const Ray ray = camera.ScreenPointToRay({screen.x, screen.y, 0.0f});
  for (const RaycastHit& hit : Physics::RaycastAll(
           ray, camera.farClipPlane, camera.cullingMask & Physics::DefaultRaycastLayers)) {
    RaycastResult r;
    r.gameObject = hit.collider->gameObject();
    r.camera = &camera;
    r.worldPosition = hit.point;
    r.distance = hit.distance;
    out.push_back(r);
  }
}

[[maybe_unused]] const int registered = WorldRaycasters::Register(Pick3D);
}  // namespace

}  // namespace engine
