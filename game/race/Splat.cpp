/*
 * Plays a particle system once and destroys its object when the system has stopped. Start has to
 * play it before Update first looks, because a stopped system counts as finished.
 */
#include "game/race/Splat.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/serial/FieldVisitor.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(Splat);

void Splat::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "splat", splat);
}

void Splat::Start() {
  // A system assigned beforehand wins over the one on this object.
  if (splat == nullptr) splat = gameObject()->GetComponent<engine::ParticleSystem>();
  if (splat != nullptr) splat->Play();
}

void Splat::Update() {
  if (!gameObject()->activeInHierarchy()) return;
  // Without particles there is nothing to wait for.
  if (splat == nullptr || splat->isStopped()) {
    gameObject()->SetActive(false);
    engine::Destroy(gameObject());
  }
}

}  // namespace zk
