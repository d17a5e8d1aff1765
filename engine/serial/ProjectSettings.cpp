/*
 * Holds one parsed settings document for the whole process and lets callers read sections of it
 * later. Loading replaces the document and applies the layer names at once; other sections wait
 * until ReadSection asks for them, so it must follow a load. The stored document is an object even
 * after a failed parse, which lets ReadSection search it without checking.
 */
#include "engine/serial/ProjectSettings.h"

#include <fstream>
#include <sstream>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/serial/JsonVisitors.h"

namespace engine {

namespace {
struct SettingsState {
  Json doc = Json::object();
  std::string file;
};
SettingsState& P() {
  static SettingsState s;
  return s;
}

struct LayerTable {
  std::vector<std::string> layers;
  std::vector<std::string> tags;
  void Visit(FieldVisitor& v) {
    Field(v, "layers", layers);
    Field(v, "tags", tags);
  }
};
}  // namespace

bool ProjectSettings::Load(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return true;  // no settings file: engine defaults
  std::stringstream buffer;
  buffer << in.rdbuf();
  return LoadFromText(buffer.str(), file);
}

bool ProjectSettings::LoadFromText(const std::string& text, const std::string& file) {
  P().file = file;
  try {
    P().doc = Json::parse(text);
  } catch (const Json::parse_error& e) {
    Log::Error(file + ": /: not valid JSON: " + e.what());
    P().doc = Json::object();
    return false;
  }
  if (!P().doc.is_object()) {
    Log::Error(file + ": /: settings must be a JSON object");
    P().doc = Json::object();
    return false;
  }
  // Clears names left by an earlier load, which would otherwise remain wherever the new list is
  // short or has an empty entry.
  Layers::ResetToDefaults();
  LoadErrors errors;
  LayerTable table;
  {
    ReadContext ctx{file, &errors, nullptr, nullptr};
    JsonReader reader(P().doc, "", ctx);
    // Finish is not called here: it would report every module's section as an unknown field.
    table.Visit(reader);
  }
  if (table.layers.size() > static_cast<std::size_t>(Layers::kCount))
    errors.push_back({file, "/layers", "at most 32 layers"});
  // The position is the layer number, and empty entries are skipped: ["", "Ground"] names only
  // layer 1.
  for (std::size_t i = 0; i < table.layers.size() && i < std::size_t{Layers::kCount}; ++i)
    if (!table.layers[i].empty()) Layers::SetName(static_cast<int>(i), table.layers[i]);
  for (auto& e : errors) Log::Error(e.ToString());
  return errors.empty();
}

void ProjectSettings::Reset() {
  P().doc = Json::object();
  P().file.clear();
  Layers::ResetToDefaults();
}

bool ProjectSettings::ReadSection(std::string_view name,
                                  const std::function<void(FieldVisitor&)>& visit) {
  auto it = P().doc.find(name);
  if (it == P().doc.end()) return false;
  LoadErrors errors;
  ReadContext ctx{P().file, &errors, nullptr, nullptr};
  JsonReader reader(*it, "/" + std::string(name), ctx);
  visit(reader);
  reader.Finish();
  for (auto& e : errors) Log::Error(e.ToString());
  // True means the section exists, even if reading it logged errors.
  return true;
}

const std::string& ProjectSettings::file() {
  return P().file;
}

}  // namespace engine
