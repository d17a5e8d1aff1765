/*
 * Maps scene names to step functions, filled by Register and read by Find.
 */
#include "game/demo/JourneySteps.h"

#include <map>

namespace zk {

namespace {

// Built on first use, so registrations during static initialisation can come in whatever order.
std::map<std::string, JourneyStepsFn>& Table() {
  static std::map<std::string, JourneyStepsFn> table;
  return table;
}

}  // namespace

bool JourneySteps::Register(const std::string& sceneName, JourneyStepsFn steps) {
  // A repeated name replaces the earlier steps.
  Table()[sceneName] = steps;
  return true;
}

JourneyStepsFn JourneySteps::Find(const std::string& sceneName) {
  auto it = Table().find(sceneName);
  return it == Table().end() ? nullptr : it->second;
}

}  // namespace zk
