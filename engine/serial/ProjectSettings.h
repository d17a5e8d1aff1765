#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/serial/LoadError.h"

namespace engine {

class FieldVisitor;

// assets/settings/project.json: layer names, tags and one section per engine module
// ("physics2d", "render", ...), which modules read with ReadSection.
class ProjectSettings {
 public:
  static bool Load(const std::string& file);
  static bool LoadFromText(const std::string& text, const std::string& file);
  static void Reset();
  // Visits the named section with a reader; false when the section is absent.
  // Problems are logged with file and path.
  static bool ReadSection(std::string_view name, const std::function<void(FieldVisitor&)>& visit);
  static const std::string& file();
};

}  // namespace engine
