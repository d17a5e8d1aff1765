/*
 * Holds a process-wide list of raycast functions under increasing integer handles and runs them in
 * registration order, appending what they find to the caller's list.
 */
#include "engine/ui/WorldRaycasters.h"

#include <algorithm>
#include <utility>

#include "engine/core/BorrowedVector.h"

namespace engine {

namespace {
std::vector<std::pair<int, WorldRaycasters::Fn>>& List() {
  static std::vector<std::pair<int, WorldRaycasters::Fn>> l;
  return l;
}
int g_next = 1;
}  // namespace

int WorldRaycasters::Register(Fn fn) {
  List().emplace_back(g_next, std::move(fn));
  return g_next++;
}

void WorldRaycasters::Unregister(int handle) {
  std::erase_if(List(), [handle](auto& p) { return p.first == handle; });
}

void WorldRaycasters::RaycastAll(const Camera& camera, glm::vec2 screen,
                                 std::vector<RaycastResult>& out) {
  static std::vector<RaycastResult> pool;  // a held finger is cast every frame
  for (auto& [id, fn] : List()) {
    // Each function writes to a borrowed vector instead of `out`, so its hits get their camera and
    // lose entries without a gameObject before they are merged.
    BorrowedVector<RaycastResult> hits(pool);
    fn(camera, screen, *hits);
    for (auto& h : *hits) {
      h.camera = &camera;
      if (h.gameObject) out.push_back(h);
    }
  }
}

}  // namespace engine
