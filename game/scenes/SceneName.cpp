/*
 * Holds the one table that ties a scene's enumeration value to its file, its data name and its
 * analytics names. The lookups scan it from the top and return the first match, or null or nullopt
 * when there is none. The returned rows are static, so callers may keep the pointers.
 */
#include "game/scenes/SceneName.h"

#include <iterator>

namespace zk {

namespace {
// Lookups compare values, so row order carries no meaning. A helmet page counts under the "make"
// section, which is why section and page differ there.
constexpr SceneTableEntry kTable[] = {
    {SceneName::Lume, "0_Lume", "Lume", "lume logo", "lume logo"},
    {SceneName::Loading, "0_Loading", "Loading", "loading", "loading"},
    {SceneName::LoadingCup, "0_LoadingCup", "LoadingCup", "loading cup", "loading cup"},
    {SceneName::Splash, "1_SplashScene", "Splash", "splash", "splash"},
    {SceneName::Garage, "2_GarageScene", "Garage", "garage", "garage"},
    {SceneName::TeamSelect, "3_TeamSelectScene", "TeamSelect", "team select", "team select"},
    {SceneName::Make, "4_MakeScene", "Make", "make", "make"},
    {SceneName::HelmetSelect, "4.5_HelmetScene", "HelmetSelect", "make", "make:helmet"},
    {SceneName::WorldSelect, "5_WorldSelect", "WorldSelect", "world select", "world select"},
    {SceneName::LevelSelect, "6_LevelSelect", "LevelSelect", "level select", "level select"},
    {SceneName::Race, "7_Race", "Race", "race", "race"},
    {SceneName::CupSelect, "9_CupSelect", "CupSelect", "cups", "cup select"},
    {SceneName::ModeSelect, "8_ModeSelect", "ModeSelect", "mode select", "mode select"},
};
}  // namespace

const SceneTableEntry* SceneTable::Find(SceneName scene) {
  for (const auto& e : kTable)
    if (e.scene == scene) return &e;
  return nullptr;
}

const SceneTableEntry* SceneTable::FindByFile(std::string_view file) {
  for (const auto& e : kTable)
    if (file == e.file) return &e;
  return nullptr;
}

// Matches the name column exactly, case included: "Race" parses, "race" and "7_Race" do not.
std::optional<SceneName> SceneTable::Parse(std::string_view name) {
  for (const auto& e : kTable)
    if (name == e.name) return e.scene;
  return std::nullopt;
}

const SceneTableEntry* SceneTable::begin() {
  return std::begin(kTable);
}
const SceneTableEntry* SceneTable::end() {
  return std::end(kTable);
}

}  // namespace zk
