// Pointer events reach world objects through their 2D colliders: the objects under a screen
// point, nearest to the camera first.
#include <algorithm>

#include "engine/core/BorrowedVector.h"
#include "engine/core/GameObject.h"
#include "engine/core/StableSort.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/WorldRaycasters.h"

namespace engine {

namespace {
void Pick2D(const Camera& camera, glm::vec2 screen, std::vector<RaycastResult>& out) {
  const glm::vec3 world = camera.ScreenToWorldPoint({screen.x, screen.y, 0.0f});
  const float camZ = camera.transform()->position().z;
  const std::size_t first = out.size();
  // A held finger picks every frame: the list keeps its room.
  static std::vector<Collider2D*> pool;
  BorrowedVector<Collider2D*> under(pool);
  Physics2D::OverlapPointAll({world.x, world.y},
                             camera.cullingMask & Physics2D::DefaultRaycastLayers, *under);
  for (Collider2D* c : *under) {
    RaycastResult r;
    r.gameObject = c->gameObject();
    r.camera = &camera;
    r.worldPosition = {world.x, world.y, c->transform()->position().z};
    r.distance = r.worldPosition.z - camZ;
    out.push_back(r);
  }
  StableSortInPlace(
      out.begin() + static_cast<std::ptrdiff_t>(first), out.end(),
      [](const RaycastResult& a, const RaycastResult& b) { return a.distance < b.distance; });
}

[[maybe_unused]] const int registered = WorldRaycasters::Register(Pick2D);
}  // namespace

}  // namespace engine
