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
  return S::exists() ? S::Instance() : nullptr;
}

// Each call goes through only when the service has the operation with this shape; the service
// classes are filled by their own work, and nothing here needs to change when they are.
template <class L>
void Language(L* l, const std::string& code) {
  if constexpr (requires { l->SetSelectedLanguage(code); }) {
    if (l) l->SetSelectedLanguage(code);
  }
}

template <class A>
void Race(A* a, const std::string& name, const std::string& event) {
  if constexpr (requires { a->TrackRaceInteraction(name, event); }) {
    if (a) a->TrackRaceInteraction(name, event);
  }
}

template <class A>
void Content(A* a, const std::string& name, const BuyableItem* item, const std::string& feature) {
  if constexpr (requires { a->TrackContentInteraction(name, item, feature); }) {
    if (a) a->TrackContentInteraction(name, item, feature);
  } else if constexpr (requires { a->TrackContentInteraction(name, *item, feature); }) {
    if (a && item) a->TrackContentInteraction(name, *item, feature);
  }
}

template <class A>
void General(A* a, const std::string& name, const std::string& type, const std::string& characters,
             const std::string& event) {
  if constexpr (requires { a->TrackInteraction(name, type, characters, event); }) {
    if (a) a->TrackInteraction(name, type, characters, event);
  }
}

template <class A>
void Unlocked(A* a, const BuyableItem* item) {
  if constexpr (requires { a->ContentUnlockedMilestoneComplete(item); }) {
    if (a) a->ContentUnlockedMilestoneComplete(item);
  } else if constexpr (requires { a->ContentUnlockedMilestoneComplete(*item); }) {
    if (a && item) a->ContentUnlockedMilestoneComplete(*item);
  }
}

template <class A>
void AllPurchased(A* a, const BuyableItem* item) {
  if constexpr (requires { a->PurchaseAllMilestoneComplete(item); }) {
    if (a) a->PurchaseAllMilestoneComplete(item);
  } else if constexpr (requires { a->PurchaseAllMilestoneComplete(*item); }) {
    if (a && item) a->PurchaseAllMilestoneComplete(*item);
  }
}

}  // namespace

ProgressServices& ProgressServices::Default() {
  static ProgressServices instance;
  return instance;
}

void ProgressServices::SetLocaliserLanguage(const std::string& code) {
  Language(Running<Localiser>(), code);
}

void ProgressServices::TrackRaceInteraction(const std::string& interactionName,
                                            const std::string& interactionEvent) {
  Race(Running<AnalyticsManager>(), interactionName, interactionEvent);
}

void ProgressServices::TrackContentInteraction(const std::string& interactionName,
                                               const BuyableItem* contentItem,
                                               const std::string& gamefeature) {
  Content(Running<AnalyticsManager>(), interactionName, contentItem, gamefeature);
}

void ProgressServices::TrackInteraction(const std::string& interactionName,
                                        const std::string& interactionType,
                                        const std::string& characters,
                                        const std::string& eventName) {
  General(Running<AnalyticsManager>(), interactionName, interactionType, characters, eventName);
}

void ProgressServices::ContentUnlockedMilestoneComplete(const BuyableItem* item) {
  Unlocked(Running<AnalyticsManager>(), item);
}

void ProgressServices::PurchaseAllMilestoneComplete(const BuyableItem* item) {
  AllPurchased(Running<AnalyticsManager>(), item);
}

}  // namespace zk
