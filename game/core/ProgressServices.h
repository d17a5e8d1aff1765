#pragma once

#include <string>

namespace zk {

class BuyableItem;

// What the player's progress and inventory tell other services: the localiser's language and
// analytics records. The default instance hands each call to the running service (Localiser,
// AnalyticsManager) and drops it while the service is not running; tests put a recording
// subclass in its place.
class ProgressServices {
 public:
  virtual ~ProgressServices() = default;

  static ProgressServices& Default();

  // Localiser.SelectedLanguage = code.
  virtual void SetLocaliserLanguage(const std::string& code);

  // AnalyticsManager operations of the same names.
  virtual void TrackRaceInteraction(const std::string& interactionName,
                                    const std::string& interactionEvent);
  virtual void TrackContentInteraction(const std::string& interactionName,
                                       const BuyableItem* contentItem,
                                       const std::string& gamefeature);
  virtual void TrackInteraction(const std::string& interactionName,
                                const std::string& interactionType, const std::string& characters,
                                const std::string& eventName);
  virtual void ContentUnlockedMilestoneComplete(const BuyableItem* item);
  virtual void PurchaseAllMilestoneComplete(const BuyableItem* item);
};

}  // namespace zk
