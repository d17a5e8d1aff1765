#pragma once

#include "engine/core/Component.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {
class ParticleSystem;
}

namespace zk {

// A one-shot particle effect (a banana hit, say) that removes itself when its particles are done.
class Splat : public engine::Component {
 public:
  ENGINE_TYPE_NAME(Splat)
  void Visit(engine::FieldVisitor& v) override;

  engine::ParticleSystem* splat = nullptr;

  void Start() override;
  void Update() override;
};

}  // namespace zk
