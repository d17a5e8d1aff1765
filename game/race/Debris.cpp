/*
 * Answers the first contact from a player's or opponent's vehicle by playing a one-shot animation
 * and then switching the collider off. Awake looks up only the references that were left null.
 */
#include "game/race/Debris.h"

#include <exception>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/serial/FieldVisitor.h"
#include "game/race/VehicleTag.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(Debris);

void Debris::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "anim", anim);
  engine::Field(v, "debrisCollider", debrisCollider);
}

void Debris::Awake() {
  if (anim == nullptr) anim = gameObject()->GetComponent<engine::SkeletonAnimation>();
  if (debrisCollider == nullptr)
    debrisCollider = gameObject()->GetComponent<engine::BoxCollider2D>();
}

void Debris::OnTriggerEnter2D(engine::Collider2D* other) {
  // Once hit, nothing more happens: the trigger is off for the rest of the race.
  if (wasHit) return;
  if (!IsVehicleTagged(other, "Player") && !IsVehicleTagged(other, "Opponent")) return;
  // Animation trouble is logged and goes no further: whether SetAnimation returns null or throws a
  // standard exception, the lines below still mark the hit and disable the collider, so the
  // obstacle does not trigger again.
  try {
    if (anim != nullptr) {
      if (engine::AnimationState* state = anim->animationState()) {
        if (state->SetAnimation(0, "hit", false) == nullptr)
          engine::Log::Error(gameObject()->name() + ": no \"hit\" animation");
      }
    }
  } catch (const std::exception& e) {
    engine::Log::Error(gameObject()->name() + ": hit: " + e.what());
  }
  wasHit = true;
  if (debrisCollider != nullptr) debrisCollider->SetEnabled(false);
}

}  // namespace zk
