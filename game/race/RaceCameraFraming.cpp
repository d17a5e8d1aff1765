#include "game/race/RaceCameraFraming.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/serial/FieldVisitor.h"
#include "game/race/DrivingModel.h"
#include "game/race/FlipCoinCollect.h"
#include "game/race/Parallaxer.h"
#include "game/race/RaceController.h"
#include "game/race/VehicleControllerV2.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(RaceCameraFraming);

void RaceCameraFraming::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "raceController", raceController);
  engine::Field(v, "drivingCameras", drivingCameras);
  engine::Field(v, "battleCamera", battleCamera);
  engine::Field(v, "drivingFocus", drivingFocus);
  engine::Field(v, "battleFocus", battleFocus);
  engine::Field(v, "drivingSize", drivingSize);
  engine::Field(v, "maxSize", maxSize);
  engine::Field(v, "groundMargin", groundMargin);
  engine::Field(v, "battleMargin", battleMargin);
  engine::Field(v, "sizeDamping", sizeDamping);
  engine::Field(v, "hazeColour", hazeColour);
  engine::Field(v, "hazeSortingOrder", hazeSortingOrder);
  engine::Field(v, "foldHaze", foldHaze);
}

float RaceCameraFraming::FramedSize(float carY, float groundY) const {
  const float needed = (std::abs(carY - groundY) + 2.0f * groundMargin) * 0.5f;
  return std::clamp(needed, drivingSize, maxSize);
}

RaceCameraFraming::BattleView RaceCameraFraming::FrameBattle(glm::vec2 car, glm::vec2 skin,
                                                             float aspect) const {
  const glm::vec2 mid = (car + skin) * 0.5f;
  const float half = std::max(std::abs(skin.y - car.y) * 0.5f,
                              std::abs(skin.x - car.x) * 0.5f / std::max(aspect, 0.1f));
  const float size = std::clamp(half + battleMargin, drivingSize * 0.75f, maxSize);
  if (half + battleMargin <= maxSize) return {mid, size};
  // A skin thrown at a car far ahead: the middle would show neither. The hit is what the child
  // waits to see, so the skin stays well inside the view (halfway out from its middle), the
  // view as near the car as that allows.
  const glm::vec2 reach(size * aspect * 0.5f, size * 0.5f);
  return {skin + glm::clamp(mid - skin, -reach, reach), size};
}

void RaceCameraFraming::Start() {
  engine::GameObject* go = engine::GameObject::Create("Haze", transform());
  haze = go->AddComponent<engine::SpriteRenderer>();
  haze->SetSprite(engine::Sprite::Create(engine::Texture2D::Create(4, 4, engine::Color::white()),
                                         {0, 0, 4, 4}, {0.5f, 0.5f}, 4.0f));
  haze->color = hazeColour;
  haze->sortingOrder = hazeSortingOrder;
}

void RaceCameraFraming::FoldHaze() {
  engine::GameObject* level = raceController != nullptr ? raceController->Level() : nullptr;
  if (level == nullptr) return;  // no track yet: decided once it is built
  hazeDecided = true;
  engine::Camera* cam = engine::Camera::main();
  if (!foldHaze || cam == nullptr) return;
  hazeFolded = Parallaxer::FoldVeil(*haze, level->GetComponentsInChildren<Parallaxer>(true), *cam);
}

void RaceCameraFraming::LateUpdate() {
  if (!hazeDecided && haze != nullptr) FoldHaze();
  engine::Camera* cam = engine::Camera::main();
  if (haze == nullptr || cam == nullptr) return;
  // Over the whole view whatever the zoom or the aspect, with room for the camera's next move.
  const glm::vec3 c = cam->transform()->position();
  const float h = cam->orthographicSize * 2.0f * 3.0f;
  haze->transform()->SetPosition({c.x, c.y, 1.0f});
  haze->transform()->SetLocalScale({h * 3.0f, h, 1.0f});
}

void RaceCameraFraming::Update() {
  if (raceController == nullptr || drivingFocus == nullptr) return;
  VehicleControllerV2* car = raceController->PlayerVehicle();
  engine::Rigidbody2D* body = car != nullptr ? car->vRB() : nullptr;
  if (body == nullptr) return;
  const float dt = engine::Time::unscaledDeltaTime();
  const float blend = sizeDamping > 0 ? 1.0f - std::exp(-dt * 3.0f / sizeDamping) : 1.0f;

  // Aim between the car and the ground under it, sized to show both (the car alone on the
  // ground). Nothing under the car (past the track's end): the car alone.
  const glm::vec2 p = body->position();
  const driving::GroundProbe ground = driving::ProbeGround(p);
  const bool hasGround = ground.distance > 0.0f || ground.point != glm::vec2(0.0f);
  const float groundY = hasGround ? ground.point.y : p.y;
  float target = FramedSize(p.y, groundY);
  // The flip coins circle the car: the whole ring stays on screen until they are collected.
  float ring = 0.0f;
  if (auto* coins = car->gameObject()->GetComponent<FlipCoinCollect>())
    if (!coins->Coins().empty()) ring = coins->CoinDist() + kRingMargin;
  target = std::clamp(std::max(target, ring), drivingSize, maxSize);
  currentSize = currentSize < 0 ? target : currentSize + (target - currentSize) * blend;
  const float extra = currentSize - drivingSize;
  // The view's centre sinks toward the ground as it widens, keeping the car near the top (but
  // never so far that the ring leaves the top of the screen).
  float drop = std::max(0.0f, std::min(extra, p.y - groundY - groundMargin));
  if (ring > 0.0f) drop = std::min(drop, std::max(0.0f, currentSize - ring));
  const float focusY = p.y - drop;
  drivingFocus->SetPosition({p.x, focusY, drivingFocus->position().z});
  for (engine::VirtualCamera* cam : drivingCameras) {
    if (cam == nullptr) continue;
    if (cam->Follow() != drivingFocus) cam->SetFollow(drivingFocus);
    cam->orthographicSize = currentSize;
  }

  // The battle view: the thrown skin (or its victim) and the player's car together.
  if (battleCamera == nullptr || battleFocus == nullptr) return;
  // The race points the battle camera at the skin, then at its victim: remember that target
  // and frame it with the car while the battle camera leads.
  engine::Transform* aimed = battleCamera->Follow();
  if (aimed != nullptr && aimed != battleFocus) battleTarget = aimed;
  engine::Transform* followed = battleTarget.get();
  if (battleCamera->Priority() < RaceController::kBattleCamPriority || followed == nullptr) {
    battleTarget = nullptr;
    currentBattleSize = -1.0f;
    return;
  }
  const glm::vec3 q = followed->position();
  const float aspect = engine::Screen::height() > 0
                           ? static_cast<float>(engine::Screen::width()) /
                                 static_cast<float>(engine::Screen::height())
                           : 16.0f / 9.0f;
  const BattleView view = FrameBattle(p, {q.x, q.y}, aspect);
  currentBattleSize = currentBattleSize < 0
                          ? view.size
                          : currentBattleSize + (view.size - currentBattleSize) * blend;
  battleFocus->SetPosition({view.centre.x, view.centre.y, battleFocus->position().z});
  battleCamera->SetFollow(battleFocus);
  battleCamera->SetLookAt(battleFocus);
  battleCamera->orthographicSize = currentBattleSize;
}

}  // namespace zk
