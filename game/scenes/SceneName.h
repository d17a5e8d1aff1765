#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/serial/FieldVisitor.h"

namespace zk {

// The game's scenes. "0_AppPreloader" sits between the logo and the loading scene at start-up
// and has no entry.
enum class SceneName : std::int32_t {
  Lume = 0,
  Loading = 1,
  LoadingCup = 2,
  Splash = 3,
  Garage = 4,
  TeamSelect = 5,
  Make = 6,
  HelmetSelect = 7,
  WorldSelect = 8,
  LevelSelect = 9,
  Race = 10,
  CupSelect = 11,
  ModeSelect = 12,
};

// One row of the scene table: the scene file and its analytics section and page.
struct SceneTableEntry {
  SceneName scene;
  const char* file;
  const char* name;  // the enumeration's name, as scene data spells it
  const char* analyticsSection;
  const char* analyticsPage;
};

struct SceneTable {
  static const SceneTableEntry* Find(SceneName scene);
  static const SceneTableEntry* FindByFile(std::string_view file);
  static std::optional<SceneName> Parse(std::string_view name);
  static const SceneTableEntry* begin();
  static const SceneTableEntry* end();
};

}  // namespace zk

template <>
struct engine::EnumNames<zk::SceneName> {
  static constexpr bool defined = true;
  static std::optional<zk::SceneName> Parse(const std::string& s) {
    return zk::SceneTable::Parse(s);
  }
};
