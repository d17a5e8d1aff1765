// The banana throw of the race controller: slow motion while a skin flies to the nearest
// opponent, the battle camera on the skin and then on its victim, and full speed again in real
// time after the hit.
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animator.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/serial/SceneFile.h"
#include "game/audio/SoundManager.h"
#include "game/race/HomingBananaSkin.h"
#include "game/race/OpponentsController.h"
#include "game/race/RaceController.h"
#include "game/race/VehicleControllerV2.h"

namespace zk {

namespace {

// The skin's callback carries the id as an int; instance ids are small counters.
int ShortId(const BaseVehicleController* racer) {
  // The throw hands this number to the skin and FlipEnemy searches for it, so both must narrow the
  // id the same way to match.
  return static_cast<int>(racer->GetInstanceID());
}

}  // namespace

// The guards come before any change, so a press that can't lead to a throw leaves the time scale
// and the banana count as they were.
void RaceController::BananaSkin() {
  if (raceInfo == nullptr || raceInfo->BananaSkins() <= 0) return;
  if (carsWithXHair.empty() || carsWithXHair.front().get() == nullptr) return;
  if (playerVehicle.get() == nullptr || playerVehicle->vRB() == nullptr) return;
  // Slow motion starts with the press, before the skin exists, so the exits of ThrowBanana that
  // launch nothing have to restore full speed themselves.
  engine::Time::SetTimeScale(kSlowMotionScale);
  StartCoroutine(ThrowBanana(carsWithXHair.front()));
  raceInfo->UseBanana();
}

// Launches the skin and ends without waiting for the hit. The skin's callback carries the throw on
// in FlipEnemy.
engine::Routine RaceController::ThrowBanana(engine::Ref<BaseVehicleController> target) {
  // A frame passes here, so the player and the target are read from their Refs only afterwards and
  // checked again.
  co_await engine::NextFrame();
  VehicleControllerV2* player = playerVehicle.get();
  BaseVehicleController* victim = target.get();
  if (bananaTemplate == nullptr || player == nullptr || player->vRB() == nullptr ||
      victim == nullptr || victim->vRB() == nullptr) {
    // Nothing can fly: the race must not stay in slow motion.
    engine::Time::SetTimeScale(1.0f);
    co_return;
  }
  // The skin becomes a sibling of the player, not its child, so it doesn't inherit the player's
  // movement.
  engine::GameObject* banana =
      engine::Instantiate(bananaTemplate, player->transform()->position(),
                          glm::quat(1.0f, 0.0f, 0.0f, 0.0f), player->transform()->parent());
  auto* skin = banana != nullptr ? banana->GetComponent<HomingBananaSkin>() : nullptr;
  // Without this component there is no flight and no callback, and nothing else would end the slow
  // motion.
  if (skin == nullptr) {
    if (banana != nullptr) engine::Destroy(banana);
    engine::Time::SetTimeScale(1.0f);
    co_return;
  }
  thrownBanana = banana;
  // The callback may come after this controller is gone, so it holds a Ref and checks it instead
  // of capturing this.
  engine::Ref<RaceController> self(this);
  const glm::vec2 from = player->vRB()->position();
  skin->Init(
      {from.x, from.y, 0.0f}, victim->vRB()->gameObject(),
      [self](int id, engine::GameObject* hit) {
        if (RaceController* rc = self.get()) rc->FlipEnemy(id, hit);
      },
      ShortId(victim));
  if (battlecam != nullptr) {
    // The resting priority must be read before it is raised; otherwise EndSlowMotion would put
    // back 100 and the battle camera would stay in front.
    battleCamRestPriority = battlecam->Priority();
    battlecam->SetFollow(banana->transform());
    battlecam->SetLookAt(banana->transform());
    battlecam->SetPriority(kBattleCamPriority);
  }
  SetBattling(true);
}

// Finds the victim by scanning the race order. The cast leaves it null when the id belongs to a
// racer that isn't an opponent.
void RaceController::FlipEnemy(int id, engine::GameObject* banana) {
  OpponentsController* victim = nullptr;
  if (raceOrder)
    for (auto& r : *raceOrder)
      if (r.get() != nullptr && ShortId(r.get()) == id)
        victim = dynamic_cast<OpponentsController*>(r.get());
  // Cleared before either path, since the skin is then destroyed or handed to the victim's pool
  // and is no longer in flight.
  thrownBanana = nullptr;
  if (victim == nullptr) {
    if (banana != nullptr) engine::Destroy(banana);
    engine::Time::SetTimeScale(1.0f);
    return;
  }
  ++bananaHits;
  victim->AddToBananaPool(banana);
  victim->crash();
  engine::Rigidbody2D* body = victim->vRB();
  if (bananaSplatTemplate != nullptr && body != nullptr) {
    const glm::vec2 at = body->position();
    if (engine::GameObject* splat = engine::Instantiate(bananaSplatTemplate, {at.x, at.y, 0.0f},
                                                        glm::quat(1.0f, 0.0f, 0.0f, 0.0f)))
      StartCoroutine(RemoveSplat(splat));
  }
  SetBattling(false);
  SoundManager::PlaySound("metal crash_1");
  if (battlecam != nullptr && body != nullptr) {
    // The camera moves from the skin to the victim's body while keeping its raised priority until
    // EndSlowMotion.
    battlecam->SetFollow(body->transform());
    battlecam->SetLookAt(body->transform());
  }
  StartCoroutine(EndSlowMotion());
}

// The wait is in real time: at a time scale of 0.1, 1.2 scaled seconds would last 12 real ones.
engine::Routine RaceController::EndSlowMotion() {
  co_await engine::SecondsRealtime(kSlowMotionAfterHitSeconds);
  // A pause taken during the slow motion keeps the game stopped; resuming restores the speed.
  if (engine::Time::timeScale() > 0.0f) engine::Time::SetTimeScale(1.0f);
  if (battlecam != nullptr) battlecam->SetPriority(battleCamRestPriority);
}

engine::Routine RaceController::RemoveSplat(engine::Ref<engine::GameObject> splat) {
  co_await engine::SecondsRealtime(kSplatSeconds);
  // The splat can disappear during the three seconds, so its Ref is checked before it is
  // destroyed.
  if (splat.get() != nullptr) engine::Destroy(splat.get());
}

void RaceController::SetBattling(bool on) {
  if (cameraStateAnimator != nullptr) cameraStateAnimator->SetBool("battling", on);
}

}  // namespace zk
