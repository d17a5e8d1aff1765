#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;
class DataAsset;

// Component and data-asset types by the names files use. Types register themselves with the
// macros below from their own .cpp file (the libraries are linked whole for that reason).
class TypeRegistry {
 public:
  using ComponentFactory = std::function<std::unique_ptr<Component>()>;
  using AssetFactory = std::function<std::unique_ptr<DataAsset>()>;

  static bool RegisterComponent(const std::string& name, ComponentFactory factory);
  static bool RegisterAsset(const std::string& name, AssetFactory factory);
  static std::unique_ptr<Component> CreateComponent(std::string_view name);
  static std::unique_ptr<DataAsset> CreateAsset(std::string_view name);
  static bool HasComponent(std::string_view name);
  static bool HasAsset(std::string_view name);
  static std::vector<std::string> ComponentNames();
  static std::vector<std::string> AssetNames();
};

}  // namespace engine

// In the class body: the name files use for the type.
#define ENGINE_TYPE_NAME(Name)            \
  const char* TypeName() const override { \
    return #Name;                         \
  }

// In the type's .cpp file, inside its namespace.
#define ENGINE_REGISTER_COMPONENT(Name)                            \
  [[maybe_unused]] static const bool registered_component_##Name = \
      ::engine::TypeRegistry::RegisterComponent(                   \
          #Name,                                                   \
          []() -> std::unique_ptr<::engine::Component> { return std::make_unique<Name>(); })

#define ENGINE_REGISTER_ASSET(Name)                                                               \
  [[maybe_unused]] static const bool registered_asset_##Name =                                    \
      ::engine::TypeRegistry::RegisterAsset(#Name, []() -> std::unique_ptr<::engine::DataAsset> { \
        return std::make_unique<Name>();                                                          \
      })
