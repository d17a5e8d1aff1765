/*
 * Forwards progress reports to the localiser and analytics, but only while those services are
 * running. Each method asks Running for the service and does nothing when it gets null, so callers
 * need no check of their own. The methods are virtual, and PlayerData calls them through a pointer
 * that another instance can replace.
 */
#include "game/core/ProgressServices.h"

#include "game/catalogue/BuyableItem.h"
#include "game/localisation/Localiser.h"
#include "game/services/AnalyticsManager.h"

namespace zk {

namespace {

// The running service, or nothing (not started, or quitting): a report is then dropped rather
// than a service created for it.
template <class S>
S* Running() {
  // The existence check has to come before Instance, which is reached only when the service is
  // already there.
  return S::exists() ? S::Instance() : nullptr;
}

// The language goes through once the localiser offers the operation with this shape.
template <class L>
void Language(L* l, const std::string& code) {
  // The test works only because L is a template parameter: when the expression does not fit, the
  // branch is discarded and the call compiles to nothing.
  if constexpr (requires { l->SetSelectedLanguage(code); }) {
    if (l) l->SetSelectedLanguage(code);
  }
}

}  // namespace

ProgressServices& ProgressServices::Default() {
  // Built on first use and kept until the program ends, so the raw pointer that PlayerData takes
  // in its constructor stays valid while the program runs.
  static ProgressServices instance;
  return instance;
}

void ProgressServices::SetLocaliserLanguage(const std::string& code) {
  Language(Running<Localiser>(), code);
}

void ProgressServices::TrackRaceInteraction(const std::string& interactionName,
                                            const std::string& interactionEvent) {
  if (AnalyticsManager* a = Running<AnalyticsManager>())
    a->TrackRaceInteraction(interactionName, interactionEvent);
}

void ProgressServices::TrackContentInteraction(const std::string& interactionName,
                                               const BuyableItem* contentItem,
                                               const std::string& gamefeature) {
  if (AnalyticsManager* a = Running<AnalyticsManager>())
    a->TrackContentInteraction(interactionName, contentItem, gamefeature);
}

void ProgressServices::TrackInteraction(const std::string& interactionName,
                                        const std::string& interactionType,
                                        const std::string& characters,
                                        const std::string& eventName) {
  if (AnalyticsManager* a = Running<AnalyticsManager>())
    a->TrackInteraction(interactionName, interactionType, characters, eventName);
}

void ProgressServices::ContentUnlockedMilestoneComplete(const BuyableItem* item) {
  if (AnalyticsManager* a = Running<AnalyticsManager>()) a->ContentUnlockedMilestoneComplete(item);
}

void ProgressServices::PurchaseAllMilestoneComplete(const BuyableItem* item) {
  if (AnalyticsManager* a = Running<AnalyticsManager>()) a->PurchaseAllMilestoneComplete(item);
}

}  // namespace zk
