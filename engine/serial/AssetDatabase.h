#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/serial/DataAsset.h"
#include "engine/serial/LoadError.h"

namespace engine {

class Template;

// Every data asset of the game by name. Files live at <dataDir>/<Type>/<Name>.json; all are
// created first and then read, so assets may refer to each other by name in any order.
class AssetDatabase {
 public:
  // Returns the problems found; assets that could be read stay loaded.
  static LoadErrors LoadAll(const std::string& dataDir);
  static void SetTemplatesDir(const std::string& dir);
  static const std::string& templatesDir();

  // Adds an asset made in code (tests, generated data); the database owns it.
  static DataAsset* Add(std::unique_ptr<DataAsset> asset, const std::string& name);
  template <class T>
  static T* Create(const std::string& name) {
    return static_cast<T*>(Add(std::make_unique<T>(), name));
  }

  // Looked up in place (no list is made): drawing code calls this every frame.
  template <class T>
  static T* Get(std::string_view name) {
    DataAsset* a = Named(name, 0);
    if (a == nullptr) return dynamic_cast<T*>(TemplateAsset(name));
    for (std::size_t i = 1; a != nullptr; a = Named(name, i++))
      if (auto* t = dynamic_cast<T*>(a)) return t;
    return nullptr;
  }
  // The index-th asset of that name (in the order they were added), nullptr past the last.
  static DataAsset* Named(std::string_view name, std::size_t index);
  // GetTemplate(name) as a data asset.
  static DataAsset* TemplateAsset(std::string_view name);
  // All assets of that type, ordered by name.
  template <class T>
  static std::vector<T*> GetAll() {
    std::vector<T*> out;
    for (DataAsset* a : All())
      if (auto* t = dynamic_cast<T*>(a)) out.push_back(t);
    return out;
  }

  static std::vector<DataAsset*> FindAll(std::string_view name);
  static std::vector<DataAsset*> All();
  // A template from <templatesDir>/<name>.json, read on first use; nullptr (and an error) when
  // it is missing or malformed.
  static Template* GetTemplate(std::string_view name);
  // Drops a template read earlier so its memory can go (it is read again on next use).
  static void ReleaseTemplate(std::string_view name);
  static bool IsTemplateLoaded(std::string_view name);
  static void Clear();
};

}  // namespace engine
