/*
 * Takes a coin from contact to removal through a few flags. OnTriggerEnter2D records the player
 * and calls Disappear, which counts the coin and raises shouldFade; Update turns that into
 * isFading, and LateUpdate moves the coin until it is switched off. Setup finds the parts and
 * clears the flags, and runs again only through reset or while isSetup is false. Reactivating a
 * collected coin is therefore not enough to make it collectable: reset must be called.
 */
#include "game/race/Coin.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/serial/FieldVisitor.h"
#include "game/results/RaceInfoData.h"
#include "game/ui/PennerEasingFunction.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(Coin);

namespace {

// Searches depth first below t, not t itself, and returns the first match, so a name repeated in
// the hierarchy resolves to the earliest branch.
engine::Transform* FindDeep(engine::Transform* t, std::string_view name) {
  for (int i = 0; i < t->childCount(); ++i) {
    engine::Transform* c = t->GetChild(i);
    if (c->gameObject()->name() == name) return c;
    if (engine::Transform* found = FindDeep(c, name)) return found;
  }
  return nullptr;
}

// The vehicle's colliders may sit on child parts; the tag is on the body's object.
engine::GameObject* TaggedObject(engine::Collider2D* other, std::string_view tag) {
  if (other == nullptr || engine::IsGone(other)) return nullptr;
  if (other->gameObject()->CompareTag(std::string(tag))) return other->gameObject();
  engine::Rigidbody2D* rb = other->attachedRigidbody();
  if (rb != nullptr && rb->gameObject()->CompareTag(std::string(tag))) return rb->gameObject();
  return nullptr;
}

}  // namespace

void Coin::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "raceInfo", raceInfo);
  engine::Field(v, "rotateSpeed", rotateSpeed);
}

void Coin::OnEnable() {
  if (!isSetup) Setup();
}

// Fields set by code after the coin woke still get it counted.
void Coin::Start() {
  if (isSetup && raceInfo != nullptr) raceInfo->OnResetComplete.Add(this, &Coin::registerCoin);
}

void Coin::Setup() {
  engine::Transform* root = transform();
  meshTransform = FindDeep(root, "CoinMesh");
  engine::Transform* coinT = FindDeep(root, "coin");
  engine::Transform* outlineT = FindDeep(root, "outline");
  coinRenderer = coinT != nullptr ? coinT->gameObject()->GetComponent<engine::Renderer>() : nullptr;
  outlineRenderer =
      outlineT != nullptr ? outlineT->gameObject()->GetComponent<engine::Renderer>() : nullptr;
  if (outlineRenderer != nullptr) outlineRenderer->SetEnabled(true);
  // The random turn about y keeps coins from all starting at the same angle.
  if (meshTransform != nullptr)
    meshTransform->SetEulerAngles({90.0f, static_cast<float>(engine::Random::Range(0, 360)), 0.0f});
  if (raceInfo != nullptr) raceInfo->OnResetComplete.Add(this, &Coin::registerCoin);
  isFading = false;
  shouldFade = false;
  collected = false;
  isSetup = true;
}

void Coin::registerCoin() {
  if (raceInfo != nullptr) ++raceInfo->totalCoins;
}

// Undoes what Disappear did to the colliders, and takes registerCoin off the event before Setup
// adds it again. It does not activate the object, which LateUpdate switched off at the end of the
// flight.
void Coin::reset() {
  if (raceInfo != nullptr) raceInfo->OnResetComplete.Remove(this, &Coin::registerCoin);
  isSetup = false;
  for (auto* c : GetComponentsInChildren<engine::Collider2D>(true)) c->SetEnabled(true);
  Setup();
}

void Coin::Disappear() {
  // Disappear can also be called from outside; this flag keeps a coin from being counted twice
  // before the next reset.
  if (collected) return;
  collected = true;
  shouldFade = true;
  if (raceInfo != nullptr) raceInfo->CollectCoin();
  if (outlineRenderer != nullptr) outlineRenderer->SetEnabled(false);
  // It flies to the top of the screen, wherever the camera is: out of the physics world, so
  // that what the camera does never changes the race.
  for (auto* c : GetComponentsInChildren<engine::Collider2D>(true)) c->SetEnabled(false);
}

float Coin::Alpha() const {
  if (coinRenderer == nullptr) return 1.0f;
  return coinRenderer->material()->GetFloat("_Alpha", 1.0f);
}

void Coin::SetAlpha(float alpha) {
  if (coinRenderer != nullptr) coinRenderer->material()->SetFloat("_Alpha", alpha);
  if (outlineRenderer != nullptr) outlineRenderer->material()->SetFloat("_Alpha", alpha);
}

void Coin::OnTriggerEnter2D(engine::Collider2D* other) {
  if (!enabled() || isFading || shouldFade) return;
  engine::GameObject* p = TaggedObject(other, "Player");
  if (p == nullptr) return;
  // Stored before Disappear because the flight starts from this object.
  player = p;
  Disappear();
}

void Coin::Update() {
  if (isSetup && meshTransform != nullptr) {
    const float deg = rotateSpeed.y * engine::Time::deltaTime();
    // Multiplying on the left turns the mesh about the world's y axis, not its own, which Setup
    // has tilted by 90 degrees. At 200 degrees per second, a 0.02 second frame turns it by 4.
    meshTransform->SetRotation(glm::angleAxis(glm::radians(deg), glm::vec3(0.0f, 1.0f, 0.0f)) *
                               meshTransform->rotation());
  }
  if (shouldFade) {
    shouldFade = false;
    isFading = true;
    easeTime = 0.0f;
  }
}

void Coin::LateUpdate() {
  if (!isFading) return;
  engine::GameObject* p = player.get();
  // With no player recorded, or one since destroyed, there is no flight: the object is destroyed
  // and OnFadeOutComplete is not raised.
  if (p == nullptr) {
    isFading = false;
    engine::Destroy(gameObject());
    return;
  }
  // Doubling the frame time makes the flight last about half a second. Both ends are read afresh
  // each frame, so the path follows the moving vehicle and camera.
  easeTime += 2.0f * engine::Time::deltaTime();
  const glm::vec3 from = p->transform()->position();
  if (engine::Camera* cam = engine::Camera::main()) {
    targetPosition = cam->ScreenToWorldPoint({static_cast<float>(engine::Screen::width()) * 0.5f,
                                              static_cast<float>(engine::Screen::height()), 1.0f});
  } else {
    targetPosition = from;  // nowhere to fly to: stay with the vehicle until the flight ends
  }
  const float t = easeTime;
  transform()->SetPosition({PennerEasingFunction::Linear(from.x, targetPosition.x, t),
                            PennerEasingFunction::Linear(from.y, targetPosition.y, t),
                            PennerEasingFunction::Linear(from.z, targetPosition.z, t)});
  if (easeTime > 1.0f) {
    isFading = false;
    // Listeners are told while the object is still active.
    OnFadeOutComplete.Invoke(gameObject());
    gameObject()->SetActive(false);
  }
}

void Coin::OnDestroy() {
  if (raceInfo != nullptr) raceInfo->OnResetComplete.Remove(this, &Coin::registerCoin);
  player = nullptr;
}

}  // namespace zk
