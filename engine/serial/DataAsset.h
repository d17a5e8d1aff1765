#pragma once

#include <string>

#include "engine/core/Object.h"

namespace engine {

class FieldVisitor;

// Authored or shared state that lives as long as the app: one JSON file under
// assets/data/<Type>/<Name>.json; its name is its id.
class DataAsset : public Object {
 public:
  virtual const char* TypeName() const { return "DataAsset"; }
  virtual void Visit(FieldVisitor& /*visitor*/) {}
  // Called once every asset of the database has been read (references are resolved).
  virtual void OnLoaded() {}
};

}  // namespace engine
