/*
 * Runs arbitrary bytes through the scene reader twice, as given and then wrapped as an entry of an
 * objects array. The second pass runs only if the first reported no failure.
 */
#include "engine/serial/SceneFuzz.h"

#include <string_view>

#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/serial/SceneFile.h"

namespace engine {

namespace {

std::string BuildAndStep(const std::string& text) {
  Scene* scene = SceneManager::CreateScene("Fuzz");
  const LoadErrors errors = BuildSceneFromText(*scene, text, "fuzz.json");
  std::string failure;
  // Only the first bad report is kept, and stepping and unloading still follow, so a failed pass
  // leaves no scene loaded.
  for (const LoadError& e : errors)
    if (failure.empty() && (e.file.empty() || e.reason.empty()))
      failure = "a problem without its file or reason at " + e.path;
  Application::Step();
  Application::Step();
  SceneManager::UnloadAll();
  Application::Step();
  return failure;
}

}  // namespace

std::string FuzzSceneReader(const std::uint8_t* data, std::size_t size) {
  if (!Application::initialised()) return "the engine is not running";
  // The explicit size keeps zero bytes inside the data.
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string failure = BuildAndStep(text);
  if (failure.empty()) failure = BuildAndStep("{\"objects\": [" + text + "\n]}");
  return failure;
}

}  // namespace engine
