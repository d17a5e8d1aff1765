/*
 * Flies a skin from a start point to a moving target and then keeps it there. Init must come
 * first, as Update does nothing before it. Update reads the target's position afresh each frame,
 * so the arc bends to follow it, and switches from "follow" to "hit" when the flight is over,
 * reporting that once through the callback.
 */
#include "game/race/HomingBananaSkin.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/ui/PennerEasingFunction.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(HomingBananaSkin);

void HomingBananaSkin::Init(glm::vec3 start, engine::GameObject* targetObject, CallBack cb,
                            int id) {
  startPoint = start;
  transform()->SetPosition(start);
  target = targetObject;
  const glm::vec3 end = targetObject != nullptr ? targetObject->transform()->position() : start;
  midPoint = (start + end) * 0.5f;
  midPoint.y += kArcHeight;
  progress = 0.0f;
  callback = std::move(cb);
  enemyId = id;
  state = "follow";
  initialised = true;
  const glm::vec3 e = transform()->eulerAngles();
  transform()->SetEulerAngles({e.x, e.y, static_cast<float>(engine::Random::Range(0, 360))});
}

void HomingBananaSkin::Update() {
  if (!initialised) return;
  engine::GameObject* t = target.get();
  if (t == nullptr) {
    // The target left the race mid-flight: nobody will ever clear this skin away.
    engine::Destroy(gameObject());
    // Stops further work should another Update arrive before the object is really gone.
    initialised = false;
    return;
  }
  const glm::vec3 tp = t->transform()->position();
  const glm::vec3 pos = transform()->position();
  if (state == "follow") {
    progress += engine::Time::unscaledDeltaTime();
    const float x =
        PennerEasingFunction::Linear(startPoint.x, tp.x, std::clamp(progress, 0.0f, 1.0f));
    if (progress < 1.0f) {
      // The first half climbs to the midpoint and the second drops to the target, each with its
      // own 0 to 1 fraction: progress 0.75 gives 2 * 0.75 - 1 = 0.5 of the drop.
      const float y =
          progress < 0.5f
              ? PennerEasingFunction::EaseOutCubic(startPoint.y, midPoint.y, 2.0f * progress)
              : PennerEasingFunction::EaseInCubic(midPoint.y, tp.y, 2.0f * progress - 1.0f);
      transform()->Rotate({0.0f, 0.0f, -5.0f});
      transform()->SetPosition({x, y, pos.z});
    } else if (progress > 1.0f) {
      state = "hit";
      transform()->SetPosition({tp.x, pos.y, pos.z});
      // The state has already changed, so this runs once. It stays the last step because the
      // callback receives this object and may remove it.
      if (callback) callback(enemyId, gameObject());
    }
  } else if (state == "hit") {
    transform()->SetPosition({tp.x, tp.y, pos.z});
  }
}

}  // namespace zk
