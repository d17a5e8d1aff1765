#include "game/services/AnalyticsManager.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(AnalyticsManager);

void AnalyticsManager::TrackRaceInteraction(const std::string&, const std::string&) {}
void AnalyticsManager::TrackInteraction(const std::string&, const std::string&, const std::string&,
                                        const std::string&) {}
void AnalyticsManager::TrackLoadDuration(float) {}
void AnalyticsManager::RaceOverThirtySecondsMilestoneComplete() {}

}  // namespace zk
