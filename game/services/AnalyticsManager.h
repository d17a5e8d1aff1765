#pragma once

#include <string>

#include "engine/serial/TypeRegistry.h"
#include "game/core/SingletonMB.h"

namespace zk {

// Reports states, actions and milestones to the analytics service.
// The reports arrive here already; sending them is the analytics service's own work, still to
// come, so for now they end here.
class AnalyticsManager : public SingletonMB<AnalyticsManager> {
 public:
  ENGINE_TYPE_NAME(AnalyticsManager)

  void TrackRaceInteraction(const std::string& interactionName,
                            const std::string& interactionEvent);
  // A general interaction; blank type, characters or event name are left out of the record.
  void TrackInteraction(const std::string& interactionName, const std::string& interactionType,
                        const std::string& characters, const std::string& eventName);
  void TrackLoadDuration(float durationInSeconds);
  void RaceOverThirtySecondsMilestoneComplete();
};

}  // namespace zk
