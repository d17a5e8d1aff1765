#pragma once

#include <string>

#include "engine/serial/DataAsset.h"
#include "engine/serial/TypeRegistry.h"

namespace zk {

// A pair of characters with a name; what each screen shows of them lives in the per-purpose team
// assets that point here. Identified by its asset name, which saved vehicles store.
class Team : public engine::DataAsset {
 public:
  ENGINE_TYPE_NAME(Team)
  void Visit(engine::FieldVisitor& v) override;

  std::string analyticsName;

  const std::string& Id() const { return name(); }
};

}  // namespace zk
