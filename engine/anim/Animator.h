#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {

// Runs an AnimatorController: named bool parameters and, per layer, the current state. Each
// frame (in Update) every layer takes at most one transition: the first, in file order, that
// leaves its current state (or any other state) and whose conditions all hold. Unknown
// parameter names read false and are not written. Scene field: "runtimeAnimatorController".
class Animator : public Component {
 public:
  ENGINE_TYPE_NAME(Animator)
  void Visit(FieldVisitor& v) override;
  void Awake() override;
  void Update() override;

  AnimatorController* runtimeAnimatorController = nullptr;
  // Back to the default states and parameter values (after changing the controller).
  void Rebind();

  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  bool HasParameter(std::string_view name) const;

  struct StateInfo {
    std::string name;
    float time = 0;  // seconds in this state
    bool IsName(std::string_view n) const { return name == n; }
  };
  StateInfo GetCurrentAnimatorStateInfo(int layer) const;
  // Empty when the layer does not exist.
  const std::string& CurrentStateName(int layer) const;
  int layerCount() const { return static_cast<int>(states_.size()); }
  // Takes the transitions due now (Update does this every frame).
  void Evaluate();

  // layer, state left, state entered.
  Event<int, const std::string&, const std::string&> OnStateChanged;

 private:
  // Follows a controller changed in code; const readers may bind it.
  void Sync() const;
  void RebindNow() const;
  mutable std::vector<bool> values_;
  mutable std::vector<int> states_;
  mutable std::vector<float> stateTime_;
  mutable const AnimatorController* bound_ = nullptr;
};

}  // namespace engine
