/*
 * Stores one record's entries in a flat list searched from the front, so insertion order survives
 * and lookup time grows with the entry count.
 */
#include "engine/platform/AnalyticsService.h"

namespace engine {

void AnalyticsData::Set(const std::string& key, const std::string& value) {
  for (auto& [k, v] : entries_) {
    if (k == key) {
      v = value;
      return;
    }
  }
  entries_.emplace_back(key, value);
}

const std::string* AnalyticsData::Find(const std::string& key) const {
  for (const auto& [k, v] : entries_)
    if (k == key) return &v;
  return nullptr;
}

}  // namespace engine
