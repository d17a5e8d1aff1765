#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {

class Animator;
class VirtualCamera;

// Lets an animator's states choose the camera: while layer `layerIndex` of `animatedTarget` is
// in an instruction's state, that instruction's virtual camera outranks every other one by
// `priorityBoost`, so the brain blends to it. States without an instruction leave the cameras'
// own priorities in charge.
class StateDrivenCamera : public Component {
 public:
  ENGINE_TYPE_NAME(StateDrivenCamera)
  struct Instruction {
    std::string state;
    Ref<VirtualCamera> camera;
    void Visit(FieldVisitor& v);
    int basePriority = 0;
    bool boosted = false;
  };

  void Visit(FieldVisitor& v) override;
  // Runs before the brain's LateUpdate so the choice shows in the same frame.
  void Update() override;
  void OnDisable() override;

  Animator* animatedTarget = nullptr;
  int layerIndex = 0;
  int priorityBoost = 1000;
  std::vector<Instruction> instructions;
  // The instruction that applies now (-1: none).
  int activeInstruction() const { return active_; }

 private:
  void Restore();
  int active_ = -1;
};

}  // namespace engine
