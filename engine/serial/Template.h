#pragma once

#include <memory>
#include <string>

#include "engine/serial/DataAsset.h"

namespace engine {

// A reusable tree of objects read from assets/templates/<Name>.json, instantiated on demand.
class Template : public DataAsset {
 public:
  const char* TypeName() const override { return "Template"; }
  // The parsed file (opaque outside engine/serial).
  std::shared_ptr<const void> document;
  std::string file;
};

}  // namespace engine
