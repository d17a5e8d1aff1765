#pragma once

#include <string>
#include <utility>
#include <vector>

namespace engine {

// Keys and values of one analytics record, in the order they were added; setting a key again
// replaces its value in place.
class AnalyticsData {
 public:
  using Entry = std::pair<std::string, std::string>;

  void Set(const std::string& key, const std::string& value);
  // Nothing when the key is absent.
  const std::string* Find(const std::string& key) const;
  bool Has(const std::string& key) const { return Find(key) != nullptr; }
  const std::vector<Entry>& Entries() const { return entries_; }
  std::size_t size() const { return entries_.size(); }
  bool operator==(const AnalyticsData& other) const = default;

 private:
  std::vector<Entry> entries_;
};

// The analytics SDK's place: page views (states), interactions (actions) and the app's
// lifecycle. Calls come from the main thread and must return at once; an implementation queues
// and sends in the background.
class IAnalyticsService {
 public:
  virtual ~IAnalyticsService() = default;
  virtual void TrackState(const std::string& name, const AnalyticsData& data) = 0;
  virtual void TrackAction(const std::string& name, const AnalyticsData& data) = 0;
  // The app came to the front (launch or resume), with the context that describes the app.
  virtual void LifecycleStart(const AnalyticsData& context) = 0;
  virtual void LifecyclePause() = 0;
  // Asks for the queued records to be sent now.
  virtual void Flush() = 0;
};

}  // namespace engine
