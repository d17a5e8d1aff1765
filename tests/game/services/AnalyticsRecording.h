#pragma once

#include <string>
#include <vector>

#include "engine/platform/AnalyticsService.h"

namespace zk::test {

// One record as the analytics service received it.
struct Recorded {
  std::string kind;  // "state", "action", "lifecycle start", "lifecycle pause", "flush"
  std::string name;
  engine::AnalyticsData data;
};

// Stands in for the analytics service and keeps every call.
class RecordingAnalytics : public engine::IAnalyticsService {
 public:
  explicit RecordingAnalytics(std::vector<Recorded>* out) : out_(out) {}
  void TrackState(const std::string& name, const engine::AnalyticsData& data) override {
    out_->push_back({"state", name, data});
  }
  void TrackAction(const std::string& name, const engine::AnalyticsData& data) override {
    out_->push_back({"action", name, data});
  }
  void LifecycleStart(const engine::AnalyticsData& context) override {
    out_->push_back({"lifecycle start", "", context});
  }
  void LifecyclePause() override { out_->push_back({"lifecycle pause", "", {}}); }
  void Flush() override { out_->push_back({"flush", "", {}}); }

 private:
  std::vector<Recorded>* out_;
};

}  // namespace zk::test
