/*
 * Owns the data assets and templates and finds them by name. LoadAll() works in passes: it creates
 * and registers an asset for each readable file, then fills in the fields, then calls OnLoaded().
 * Templates are read one by one on first request, and their documents can be released and read
 * again while the Template object stays in place. All of it lives in one static state without a
 * lock.
 */
#include "engine/serial/AssetDatabase.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/serial/JsonVisitors.h"
#include "engine/serial/Template.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
// `assets` owns, `byName` only points into it and allows the same name several times. The
// std::less<> comparators let a string_view be looked up without building a string.
struct DbState {
  std::vector<std::unique_ptr<DataAsset>> assets;
  std::multimap<std::string, DataAsset*, std::less<>> byName;
  std::map<std::string, std::unique_ptr<Template>, std::less<>> templates;
  std::string templatesDir;
};
DbState& D() {
  static DbState s;
  return s;
}
}  // namespace

bool ReadJsonFile(const std::string& path, Json& out, LoadErrors& errors) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    errors.push_back({path, "", "cannot open the file"});
    return false;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  try {
    // A parse error throws before the assignment, so `out` is unchanged on failure.
    out = Json::parse(buffer.str());
  } catch (const Json::parse_error& e) {
    errors.push_back({path, "", std::string("not valid JSON: ") + e.what()});
    return false;
  }
  return true;
}

DataAsset* AssetDatabase::Add(std::unique_ptr<DataAsset> asset, const std::string& name) {
  DataAsset* raw = asset.get();
  raw->SetName(name);
  D().assets.push_back(std::move(asset));
  D().byName.emplace(name, raw);
  return raw;
}

// Bad files are reported and skipped while the rest still load. A second call without Clear()
// registers the same names again.
LoadErrors AssetDatabase::LoadAll(const std::string& dataDir) {
  LoadErrors errors;
  struct Pending {
    DataAsset* asset;
    std::string file;
    Json json;
  };
  std::vector<Pending> pending;
  std::error_code ec;
  if (!fs::is_directory(dataDir, ec)) return errors;  // a package without data assets
  std::vector<fs::path> typeDirs;
  for (auto& entry : fs::directory_iterator(dataDir, ec))
    if (entry.is_directory()) typeDirs.push_back(entry.path());
  // Directory order is unspecified; sorting here and below fixes the order of registration. Equal
  // names keep that order in the multimap, so with A/x.json and B/x.json, Named("x", 0) is the one
  // from A.
  std::sort(typeDirs.begin(), typeDirs.end());
  for (auto& typeDir : typeDirs) {
    const std::string typeName = typeDir.filename().string();
    if (!TypeRegistry::HasAsset(typeName)) {
      errors.push_back({typeDir.string(), "", "unknown data asset type \"" + typeName + "\""});
      continue;
    }
    std::vector<fs::path> files;
    for (auto& entry : fs::directory_iterator(typeDir, ec))
      if (entry.is_regular_file() && entry.path().extension() == ".json")
        files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (auto& file : files) {
      Json json;
      if (!ReadJsonFile(file.string(), json, errors)) continue;
      if (!json.is_object()) {
        errors.push_back({file.string(), "", "a data asset file must hold a JSON object"});
        continue;
      }
      DataAsset* asset = Add(TypeRegistry::CreateAsset(typeName), file.stem().string());
      pending.push_back({asset, file.string(), std::move(json)});
    }
  }
  // Every asset is registered by now, so a lookup by name during Visit() can find assets from
  // files whose fields are not read yet.
  for (auto& p : pending) {
    ReadContext ctx{p.file, &errors, nullptr, nullptr};
    JsonReader reader(p.json, "", ctx);
    p.asset->Visit(reader);
    reader.Finish();
  }
  // A separate pass, so OnLoaded() runs when the fields of all assets have been visited.
  for (auto& p : pending) p.asset->OnLoaded();
  for (auto& e : errors) Log::Error(e.ToString());
  return errors;
}

void AssetDatabase::SetTemplatesDir(const std::string& dir) {
  D().templatesDir = dir;
}
const std::string& AssetDatabase::templatesDir() {
  return D().templatesDir;
}

std::vector<DataAsset*> AssetDatabase::FindAll(std::string_view name) {
  std::vector<DataAsset*> out;
  auto range = D().byName.equal_range(name);
  for (auto it = range.first; it != range.second; ++it) out.push_back(it->second);
  // A template is added only when no data asset has the name.
  if (Template* t = GetTemplate(name); t && out.empty()) out.push_back(t);
  return out;
}

DataAsset* AssetDatabase::Named(std::string_view name, std::size_t index) {
  auto range = D().byName.equal_range(name);
  // `index` counts down over assets of equal name; past the last one the result is nullptr.
  for (auto it = range.first; it != range.second; ++it, --index)
    if (index == 0) return it->second;
  return nullptr;
}

DataAsset* AssetDatabase::TemplateAsset(std::string_view name) {
  return GetTemplate(name);
}

std::vector<DataAsset*> AssetDatabase::All() {
  std::vector<DataAsset*> out;
  for (auto& [name, asset] : D().byName) out.push_back(asset);
  return out;
}

Template* AssetDatabase::GetTemplate(std::string_view name) {
  auto it = D().templates.find(name);
  // An entry without a document was released and falls through to be read again.
  if (it != D().templates.end() && it->second->document) return it->second.get();
  // Refusing "/" and ".." keeps the file directly inside the templates directory.
  if (D().templatesDir.empty() || name.empty() || name.find('/') != std::string_view::npos ||
      name.find("..") != std::string_view::npos)
    return nullptr;
  const std::string file = D().templatesDir + "/" + std::string(name) + ".json";
  std::error_code ec;
  // A missing file is not logged or remembered, so the next request looks on disk again.
  if (!fs::is_regular_file(file, ec)) return nullptr;
  LoadErrors errors;
  auto json = std::make_shared<Json>();
  if (!ReadJsonFile(file, *json, errors)) {
    for (auto& e : errors) Log::Error(e.ToString());
    return nullptr;
  }
  if (it != D().templates.end()) {
    it->second->document = json;  // read again after a release; pointers stay valid
    return it->second.get();
  }
  auto t = std::make_unique<Template>();
  t->SetName(std::string(name));
  t->file = file;
  t->document = json;
  Template* raw = t.get();
  D().templates.emplace(std::string(name), std::move(t));
  return raw;
}

void AssetDatabase::ReleaseTemplate(std::string_view name) {
  auto it = D().templates.find(name);
  // Drops only this reference to the shared document; the Template itself stays, so pointers to it
  // remain valid.
  if (it != D().templates.end()) it->second->document.reset();
}

bool AssetDatabase::IsTemplateLoaded(std::string_view name) {
  auto it = D().templates.find(name);
  return it != D().templates.end() && it->second->document != nullptr;
}

// Destroys every asset and template, so pointers handed out earlier dangle; the templates
// directory is kept.
void AssetDatabase::Clear() {
  D().byName.clear();
  D().assets.clear();
  D().templates.clear();
}

}  // namespace engine
