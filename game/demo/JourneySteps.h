#pragma once

#include <string>

#include "engine/core/Routine.h"

namespace zk {

class JourneyDirector;

// What the scripted player does on one screen. Each screen's steps live in their own file and
// register themselves by scene name; the director runs them every time that scene is entered
// (`visit` counts from 1). Steps end by leaving the scene or by calling director.Finish().
using JourneyStepsFn = engine::Routine (*)(JourneyDirector& director, int visit);

class JourneySteps {
 public:
  static bool Register(const std::string& sceneName, JourneyStepsFn steps);
  static JourneyStepsFn Find(const std::string& sceneName);
};

// The journey's first move, once the services scene has booted: the one place that decides how
// the scripted player reaches the first screen with steps.
engine::Routine JourneyFirstScreen(JourneyDirector& director);

}  // namespace zk

#define ZK_JOURNEY_CONCAT2(a, b) a##b
#define ZK_JOURNEY_CONCAT(a, b) ZK_JOURNEY_CONCAT2(a, b)
// Registers a screen's steps from its own .cpp file.
#define ZK_JOURNEY_STEPS(sceneName, fn)                                    \
  static const bool ZK_JOURNEY_CONCAT(journeyStepsRegistered_, __LINE__) = \
      ::zk::JourneySteps::Register(sceneName, fn)
