/*
 * Keeps two separate name-to-factory tables, one for components and one for data assets.
 * Registration fills them, and creation looks a name up and runs its factory, so each call makes a
 * new object that the caller owns.
 */
#include "engine/serial/TypeRegistry.h"

#include <map>

#include "engine/core/Component.h"
#include "engine/serial/DataAsset.h"

namespace engine {

namespace {
struct Tables {
  std::map<std::string, TypeRegistry::ComponentFactory, std::less<>> components;
  std::map<std::string, TypeRegistry::AssetFactory, std::less<>> assets;
};
// Built on first use, because registrations run while other .cpp files initialise their statics,
// in no fixed order between files.
Tables& T() {
  static Tables tables;
  return tables;
}
}  // namespace

bool TypeRegistry::RegisterComponent(const std::string& name, ComponentFactory factory) {
  // Registering a name again replaces its earlier factory.
  T().components[name] = std::move(factory);
  return true;
}

bool TypeRegistry::RegisterAsset(const std::string& name, AssetFactory factory) {
  T().assets[name] = std::move(factory);
  return true;
}

std::unique_ptr<Component> TypeRegistry::CreateComponent(std::string_view name) {
  auto it = T().components.find(name);
  // An unknown name gives null, not an error.
  return it == T().components.end() ? nullptr : it->second();
}

std::unique_ptr<DataAsset> TypeRegistry::CreateAsset(std::string_view name) {
  auto it = T().assets.find(name);
  return it == T().assets.end() ? nullptr : it->second();
}

bool TypeRegistry::HasComponent(std::string_view name) {
  return T().components.find(name) != T().components.end();
}
bool TypeRegistry::HasAsset(std::string_view name) {
  return T().assets.find(name) != T().assets.end();
}

std::vector<std::string> TypeRegistry::ComponentNames() {
  // Map order makes the list sorted by name, whatever the registration order.
  std::vector<std::string> out;
  for (auto& [k, v] : T().components) out.push_back(k);
  return out;
}
std::vector<std::string> TypeRegistry::AssetNames() {
  std::vector<std::string> out;
  for (auto& [k, v] : T().assets) out.push_back(k);
  return out;
}

}  // namespace engine
