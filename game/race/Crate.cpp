/*
 * Reacts once to the player's vehicle: it plays a short scale animation, switches off the
 * collider, plays a sound and reports the pick-up to the race data. Awake only fills in component
 * references that were left null.
 */
#include "game/race/Crate.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/tween/Tweens.h"
#include "game/audio/SoundManager.h"
#include "game/race/VehicleTag.h"
#include "game/results/RaceInfoData.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(Crate);

void Crate::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "anim", anim);
  engine::Field(v, "debrisCollider", debrisCollider);
  engine::Field(v, "raceInfoData", raceInfoData);
}

void Crate::Awake() {
  if (anim == nullptr) anim = gameObject()->GetComponent<engine::SkeletonAnimation>();
  if (debrisCollider == nullptr)
    debrisCollider = gameObject()->GetComponent<engine::BoxCollider2D>();
}

void Crate::OnTriggerEnter2D(engine::Collider2D* other) {
  if (wasHit || !IsVehicleTagged(other, "Player")) return;
  // Set first and never cleared here, so further contacts are ignored even when there is no
  // collider to switch off.
  wasHit = true;
  // The crate swells to 1.2 in 0.2 seconds, then shrinks to nothing in 0.1. The object itself
  // stays, at zero scale.
  engine::Tweens::CreateSequence(gameObject())
      .Append(engine::Tweens::Scale(transform(), 1.2f, 0.2f).SetEase(engine::Ease::OutCubic))
      .Append(engine::Tweens::Scale(transform(), 0.0f, 0.1f).SetEase(engine::Ease::InBack));
  if (debrisCollider != nullptr) debrisCollider->SetEnabled(false);
  SoundManager::PlaySound("crate_collect");
  if (raceInfoData != nullptr) raceInfoData->CollectBananas();
}

}  // namespace zk
