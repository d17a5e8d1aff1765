#include "game/race/RaceCameraFraming.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/common.hpp>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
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
  engine::Field(v, "battleMaxSize", battleMaxSize);
  engine::Field(v, "groundMargin", groundMargin);
  engine::Field(v, "topMargin", topMargin);
  engine::Field(v, "hudShare", hudShare);
  engine::Field(v, "lookAhead", lookAhead);
  engine::Field(v, "leadShare", leadShare);
  engine::Field(v, "battleMargin", battleMargin);
  engine::Field(v, "sizeDamping", sizeDamping);
  engine::Field(v, "growDamping", growDamping);
  engine::Field(v, "aimDamping", aimDamping);
  engine::Field(v, "hazeColour", hazeColour);
  engine::Field(v, "hazeSortingOrder", hazeSortingOrder);
  engine::Field(v, "markerFrom", markerFrom);
  engine::Field(v, "markerShare", markerShare);
  engine::Field(v, "foldHaze", foldHaze);
}

namespace {

// The weakest pull the car feels in the air (held in a flip): its flight is never higher.
constexpr float kLightestFall = 30.0f;

float Blend(float dt, float damping) {
  return damping > 0.0f ? 1.0f - std::exp(-dt * 3.0f / damping) : 1.0f;
}

// The view's centre nearest `centreY` that shows the whole span with a half-height `size`, the
// top `hud` share of the view left to the heads-up display; a span taller than that keeps its
// top (the car).
float Fit(float centreY, RaceCameraFraming::Span span, float size, float hud) {
  const float clear = size * (1.0f - hud);  // half the height of the part left clear
  const float lowest = span.top - clear, highest = span.bottom + clear;
  const float clearCentre = centreY - size * hud;
  return (lowest > highest ? lowest : std::clamp(clearCentre, lowest, highest)) + size * hud;
}

}  // namespace

float RaceCameraFraming::BaseLead() const {
  for (const engine::VirtualCamera* cam : drivingCameras)
    if (cam != nullptr) return cam->followOffset.x;
  return 0.0f;
}

RaceCameraFraming::DrivingView RaceCameraFraming::FrameDriving(const DrivingView& previous,
                                                               float aim, Span now, Span soon,
                                                               float ring, float aspect,
                                                               float dt) const {
  soon.top = std::max(soon.top, now.top);
  soon.bottom = std::min(soon.bottom, now.bottom);
  const float baseLead = BaseLead();
  // The flip coins circle the car, which sits `lead` behind the view's middle.
  float ringSize = 0.0f;
  if (ring > 0.0f) {
    const float wide = std::max(aspect, 0.1f) * (1.0f - leadShare);
    ringSize = std::max(ring, (ring + baseLead - drivingSize * aspect * leadShare) / wide);
  }
  const float hud = std::clamp(hudShare, 0.0f, 0.5f);
  const auto fit = [hud](float centreY, Span span, float size) {
    return Fit(centreY, span, size, hud);
  };
  const auto aimFor = [&](float size) { return fit(fit(aim, soon, size), now, size); };
  const auto sizeFor = [hud](Span span) { return (span.top - span.bottom) * 0.5f / (1.0f - hud); };
  float target = std::max(sizeFor(soon), ringSize);
  // While the aim is still on its way, the view does not close in on what comes, so that
  // neither has to jump.
  if (previous.size >= 0.0f)
    target = std::max(target, std::min(previous.size, target + std::abs(previous.centreY -
                                                                        aimFor(previous.size))));
  target = std::clamp(target, drivingSize, maxSize);
  DrivingView v = previous;
  if (previous.size < 0.0f) {
    v = {fit(aim, soon, target), target, 0.0f, 0.0f, 0.0f};
  } else if (dt > 0.0f) {
    // Eased with their speeds kept from frame to frame, so a change of plan (the car kicked
    // off a ramp, coins appearing) bends the zoom and the aim instead of jerking them.
    const float damping = target > v.size ? growDamping : sizeDamping;
    v.size = engine::Mathf::SmoothDamp(v.size, target, v.sizeSpeed, damping, dt);
  }
  // What must be seen now never waits for the easing.
  v.size = std::clamp(std::max(v.size, sizeFor(now)), drivingSize, maxSize);
  // Eased toward a height that shows what comes and, first of all, what must be seen now.
  if (previous.size >= 0.0f && dt > 0.0f)
    v.centreY = engine::Mathf::SmoothDamp(v.centreY, aimFor(v.size), v.centreSpeed, aimDamping, dt);
  v.centreY = fit(v.centreY, now, v.size);
  v.lead = baseLead + (v.size - drivingSize) * aspect * leadShare;
  return v;
}

RaceCameraFraming::BattleView RaceCameraFraming::FrameBattle(glm::vec2 car, glm::vec2 skin,
                                                             float aspect) const {
  const glm::vec2 mid = (car + skin) * 0.5f;
  const float half = std::max(std::abs(skin.y - car.y) * 0.5f,
                              std::abs(skin.x - car.x) * 0.5f / std::max(aspect, 0.1f));
  const float size = std::clamp(half + battleMargin, drivingSize * 0.75f, battleMaxSize);
  if (half + battleMargin <= battleMaxSize) return {mid, size};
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
  // A white ring with a dark rim, smooth at the edges.
  constexpr int kRing = 128;
  auto ring = engine::Texture2D::Create(kRing, kRing);
  for (int y = 0; y < kRing; ++y)
    for (int x = 0; x < kRing; ++x) {
      const float r = std::hypot(x + 0.5f - kRing * 0.5f, y + 0.5f - kRing * 0.5f) / (kRing * 0.5f);
      const float body = std::clamp((0.12f - std::abs(r - 0.84f)) * kRing * 0.5f, 0.0f, 1.0f);
      if (body <= 0.0f) continue;
      const float rim = std::clamp((std::abs(r - 0.84f) - 0.06f) * kRing * 0.5f, 0.0f, 1.0f);
      const engine::Color white(1, 1, 1, 1), dark(0.17f, 0.16f, 0.3f, 1);
      engine::Color c = engine::Color::Lerp(white, dark, rim);
      c.a = body;
      ring->SetPixel(x, y, c);
    }
  ring->Apply();
  engine::GameObject* ringGo = engine::GameObject::Create("CarMarker", transform());
  marker = ringGo->AddComponent<engine::SpriteRenderer>();
  marker->SetSprite(
      engine::Sprite::Create(ring, {0, 0, kRing, kRing}, {0.5f, 0.5f}, static_cast<float>(kRing)));
  marker->color.a = 0.0f;
}

void RaceCameraFraming::PlaceMarker(const engine::Camera& cam) {
  if (marker == nullptr) return;
  VehicleControllerV2* car = raceController != nullptr ? raceController->PlayerVehicle() : nullptr;
  engine::Rigidbody2D* body = car != nullptr ? car->vRB() : nullptr;
  const float wide = drivingSize > 0.0f ? cam.orthographicSize / drivingSize : 0.0f;
  const float shown = body == nullptr || markerFrom <= 0.0f
                          ? 0.0f
                          : std::clamp(wide / markerFrom - 1.0f, 0.0f, 1.0f);
  marker->color.a = shown;
  if (shown <= 0.0f) return;
  // Over the car's own pictures, in the layer of its body.
  if (auto* bodyPicture = car->gameObject()->GetComponentInChildren<engine::SpriteRenderer>()) {
    marker->sortingLayerName = bodyPicture->sortingLayerName;
    marker->sortingOrder = bodyPicture->sortingOrder + 1000;
  }
  const glm::vec2 p = body->position();
  const float across = markerShare * 2.0f * cam.orthographicSize;
  marker->transform()->SetPosition({p.x, p.y, 0.0f});
  marker->transform()->SetLocalScale({across, across, 1.0f});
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
  if (cam != nullptr) PlaceMarker(*cam);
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
  const float blend = Blend(dt, sizeDamping);
  const float aspect = engine::Screen::height() > 0
                           ? static_cast<float>(engine::Screen::width()) /
                                 static_cast<float>(engine::Screen::height())
                           : 16.0f / 9.0f;

  // This frame: the car with room above it and the ground under it with some of its fill (the
  // car alone over a hole or past the track's end).
  const glm::vec2 p = body->position();
  const auto groundUnder = [](glm::vec2 at, float& groundY) {
    const driving::GroundProbe g = driving::ProbeGround(at);
    if (g.distance <= 0.0f && g.point == glm::vec2(0.0f)) return false;
    groundY = g.point.y;
    return true;
  };
  Span now{p.y - topMargin, p.y + topMargin};
  // The ground the car stands on or flies over: the nearer of the probes at its two ends, as
  // the car itself reads it (one probe can slip past an edge into a pit the car never meets).
  const driving::GroundReading reading = driving::ReadGround(p);
  float standing = -std::numeric_limits<float>::infinity();
  for (const driving::GroundProbe& g : {reading.rear, reading.front})
    if (g.distance > 0.0f || g.point != glm::vec2(0.0f)) standing = std::max(standing, g.point.y);
  if (std::isfinite(standing)) now.bottom = std::min(now.bottom, standing - groundMargin);
  // A moment later: where the car flies (never lower than its lightest fall would take it) and
  // the ground under each point of the way, so the view widens and settles before it must.
  Span soon = now;
  for (const driving::GroundProbe& g : {reading.rear, reading.front})
    if (g.distance > 0.0f || g.point != glm::vec2(0.0f))
      soon.bottom = std::min(soon.bottom, g.point.y - groundMargin);
  const glm::vec2 vel = body->velocity();
  constexpr int kSteps = 12;
  for (int i = 1; i <= kSteps; ++i) {
    const float t = lookAhead * static_cast<float>(i) / kSteps;
    const glm::vec2 q = p + vel * t - glm::vec2(0.0f, 0.5f * kLightestFall * t * t);
    soon.top = std::max(soon.top, q.y + topMargin);
    if (float g = 0.0f; groundUnder({q.x, std::max(q.y, p.y)}, g))
      soon.bottom = std::min(soon.bottom, g - groundMargin);
  }
  // The flip coins circle the car: the whole ring stays on screen until they are collected.
  float ring = 0.0f;
  if (auto* coins = car->gameObject()->GetComponent<FlipCoinCollect>())
    if (!coins->Coins().empty()) ring = coins->CoinDist() + kRingMargin;
  if (ring > 0.0f) {
    soon.top = std::max(soon.top, p.y + ring);
    soon.bottom = std::min(soon.bottom, p.y - ring);
  }
  const glm::vec3 offset = drivingCameras.empty() || drivingCameras.front() == nullptr
                               ? glm::vec3(0.0f)
                               : drivingCameras.front()->followOffset;
  view = FrameDriving(view, p.y + offset.y, now, soon, ring, aspect, dt);
  drivingFocus->SetPosition(
      {p.x + view.lead - offset.x, view.centreY - offset.y, drivingFocus->position().z});
  for (engine::VirtualCamera* cam : drivingCameras) {
    if (cam == nullptr) continue;
    if (cam->Follow() != drivingFocus) cam->SetFollow(drivingFocus);
    cam->orthographicSize = view.size;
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
  const BattleView battle = FrameBattle(p, {q.x, q.y}, aspect);
  currentBattleSize = currentBattleSize < 0
                          ? battle.size
                          : currentBattleSize + (battle.size - currentBattleSize) * blend;
  battleFocus->SetPosition({battle.centre.x, battle.centre.y, battleFocus->position().z});
  battleCamera->SetFollow(battleFocus);
  battleCamera->SetLookAt(battleFocus);
  battleCamera->orthographicSize = currentBattleSize;
}

}  // namespace zk
