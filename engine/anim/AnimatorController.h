#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/serial/DataAsset.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {

class FieldVisitor;

// States and bool-driven transitions for an Animator, per layer. File:
// assets/data/AnimatorController/<name>.json:
// {"parameters": [{"name": "intro", "default": false}],
//  "layers": [{"name": "Base", "defaultState": "Intro", "states": [{"name": "Intro"}, ...],
//              "transitions": [{"from": "Intro" or "any", "to": "NormalDriving",
//                               "conditions": [{"parameter": "intro", "value": false}]}]}]}
class AnimatorController : public DataAsset {
 public:
  ENGINE_TYPE_NAME(AnimatorController)

  struct Parameter {
    std::string name;
    bool defaultValue = false;
    void Visit(FieldVisitor& v);
  };
  struct Condition {
    std::string parameter;
    bool value = true;
    void Visit(FieldVisitor& v);
    int parameterIndex = -1;
  };
  struct Transition {
    std::string from;  // "any": from every other state
    std::string to;
    std::vector<Condition> conditions;  // all must hold; none: taken at once
    void Visit(FieldVisitor& v);
    int fromIndex = -1;  // -1 with from "any"
    int toIndex = -1;
  };
  struct State {
    std::string name;
    void Visit(FieldVisitor& v);
  };
  struct Layer {
    std::string name;
    std::string defaultState;
    std::vector<State> states;
    std::vector<Transition> transitions;
    void Visit(FieldVisitor& v);
    int defaultIndex = 0;
    int FindState(std::string_view name) const;
  };

  void Visit(FieldVisitor& v) override;
  // Resolves names; transitions naming unknown states or parameters are reported and dropped.
  void OnLoaded() override;
  int FindParameter(std::string_view name) const;

  std::vector<Parameter> parameters;
  std::vector<Layer> layers;
};

}  // namespace engine
