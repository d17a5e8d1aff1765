/*
 * Keeps all clocks in one file-level state. BeginFrame advances the scaled and unscaled frame
 * clocks, while BeginFixedStep and EndFixedStep enclose a fixed step, during which deltaTime() and
 * time() answer with the fixed values. Clocks add up in double and are narrowed to float only when
 * read.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

namespace {
struct TimeState {
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  double time = 0;
  double unscaledTime = 0;
  double fixedTime = 0;
  float timeScale = 1;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.0f / 3.0f;
  int frameCount = 0;
  bool inFixedStep = false;
};
TimeState state;
}  // namespace

float Time::deltaTime() {
  return state.inFixedStep ? state.fixedDeltaTime : state.deltaTime;
}
float Time::unscaledDeltaTime() {
  return state.unscaledDeltaTime;
}
float Time::time() {
  return static_cast<float>(state.inFixedStep ? state.fixedTime : state.time);
}
float Time::unscaledTime() {
  return static_cast<float>(state.unscaledTime);
}
double Time::timeAsDouble() {
  return state.inFixedStep ? state.fixedTime : state.time;
}
double Time::unscaledTimeAsDouble() {
  return state.unscaledTime;
}
float Time::fixedTime() {
  return static_cast<float>(state.fixedTime);
}
float Time::timeScale() {
  return state.timeScale;
}
void Time::SetTimeScale(float value) {
  state.timeScale = std::max(0.0f, value);
}
float Time::fixedDeltaTime() {
  return state.fixedDeltaTime;
}
// The lower limit keeps the step positive, so each fixed step moves the fixed clock forward.
void Time::SetFixedDeltaTime(float value) {
  state.fixedDeltaTime = std::max(0.0001f, value);
}
float Time::maximumDeltaTime() {
  return state.maximumDeltaTime;
}
void Time::SetMaximumDeltaTime(float value) {
  state.maximumDeltaTime = std::max(0.001f, value);
}
int Time::frameCount() {
  return state.frameCount;
}
bool Time::inFixedTimeStep() {
  return state.inFixedStep;
}

void Time::Reset() {
  state = TimeState{};
}

void Time::BeginFrame(float unscaledDt) {
  state.unscaledDeltaTime = unscaledDt;
  state.unscaledTime += unscaledDt;
  // The cap comes before the scale: a 0.5 s frame with the default cap and a time scale of 2 gives
  // about 0.667 s, while the unscaled clock advances by the full 0.5 s.
  state.deltaTime = std::min(unscaledDt, state.maximumDeltaTime) * state.timeScale;
  state.time += state.deltaTime;
  ++state.frameCount;
}

void Time::BeginFixedStep() {
  state.inFixedStep = true;
  // Advanced first, so code inside the step reads the time at the step's end.
  state.fixedTime += state.fixedDeltaTime;
}

void Time::EndFixedStep() {
  state.inFixedStep = false;
}

void Time::AlignFixedTime() {
  state.fixedTime = state.time;
}

}  // namespace engine
