/*
 * Loads a state machine description and turns its names into indices. The Visit methods map the
 * file's fields, and OnLoaded then resolves states and parameters, so Animator can index its
 * arrays directly each frame. OnLoaded needs the fields filled in first, and edits to the lists
 * afterwards would leave the indices stale.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/core/Log.h"
#include "engine/serial/FieldVisitor.h"

namespace engine {

ENGINE_REGISTER_ASSET(AnimatorController);

void AnimatorController::Parameter::Visit(FieldVisitor& v) {
  Field(v, "name", name);
  Field(v, "default", defaultValue);
}

void AnimatorController::Condition::Visit(FieldVisitor& v) {
  Field(v, "parameter", parameter);
  Field(v, "value", value);
}

void AnimatorController::Transition::Visit(FieldVisitor& v) {
  Field(v, "from", from);
  Field(v, "to", to);
  Field(v, "conditions", conditions);
}

void AnimatorController::State::Visit(FieldVisitor& v) {
  Field(v, "name", name);
}

void AnimatorController::Layer::Visit(FieldVisitor& v) {
  Field(v, "name", name);
  Field(v, "defaultState", defaultState);
  Field(v, "states", states);
  Field(v, "transitions", transitions);
}

// With duplicate names the first one is found.
int AnimatorController::Layer::FindState(std::string_view n) const {
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].name == n) return static_cast<int>(i);
  return -1;
}

void AnimatorController::Visit(FieldVisitor& v) {
  Field(v, "parameters", parameters);
  Field(v, "layers", layers);
}

int AnimatorController::FindParameter(std::string_view n) const {
  for (std::size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == n) return static_cast<int>(i);
  return -1;
}

void AnimatorController::OnLoaded() {
  for (Layer& layer : layers) {
    const std::string where = "AnimatorController " + name() + ": layer \"" + layer.name + "\"";
    layer.defaultIndex = layer.defaultState.empty() ? 0 : layer.FindState(layer.defaultState);
    if (layer.defaultIndex < 0) {
      Log::Error(where + ": no default state \"" + layer.defaultState + "\"");
      // Falls back to the first state; Animator checks separately for a layer that has none.
      layer.defaultIndex = 0;
    }
    std::erase_if(layer.transitions, [&](Transition& t) {
      t.fromIndex = t.from == "any" ? -1 : layer.FindState(t.from);
      t.toIndex = layer.FindState(t.to);
      // An unknown source also resolves to -1, the same value as "any". The name is tested too, or
      // such a transition would stay and fire from every other state.
      bool ok = t.toIndex >= 0 && (t.from == "any" || t.fromIndex >= 0);
      for (Condition& c : t.conditions) {
        c.parameterIndex = FindParameter(c.parameter);
        // Animator uses this index without a bounds check, so a single unresolved condition drops
        // the whole transition.
        ok = ok && c.parameterIndex >= 0;
      }
      if (!ok)
        Log::Error(where + ": transition " + t.from + " -> " + t.to +
                   " names an unknown state or parameter");
      return !ok;
    });
  }
}

}  // namespace engine
