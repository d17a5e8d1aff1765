#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/serial/TypeRegistry.h"
#include "game/core/SingletonMB.h"
#include "game/scenes/ManagedAsset.h"
#include "game/scenes/SceneName.h"
#include "game/ui/AsyncEventUtils.h"

namespace engine {
class Scene;
}

namespace zk {

class TransitoryLevelData;

// Every scene change: the scene table, the loading scene held in front while the next scene
// loads behind it, the track template a race needs, and the re-announced scene loads.
class SceneController : public SingletonMB<SceneController> {
 public:
  ENGINE_TYPE_NAME(SceneController)
  void Visit(engine::FieldVisitor& v) override;

  // Starts a scene change; false when one is running or the target is not in the table.
  bool LoadScene(SceneName sceneName, bool ShowLoadingScreen,
                 SceneName loadingSceneName = SceneName::Loading);
  bool IsLoading() const { return isLoading; }

  static std::string GetSceneName(SceneName scene);
  static std::optional<SceneName> GetSceneName(const std::string& file);
  static std::pair<std::string, std::string> GetSceneAnalyticsName(SceneName scene);

  // Raised for every scene the engine finishes loading.
  engine::Event<engine::Scene*, engine::LoadSceneMode> SceneLoaded;
  // Raised, and waited for, before a scene loaded behind a loading screen is shown.
  AsyncEventUtils::AsyncEvent SceneLoadFinished;

  TransitoryLevelData* transitoryLevelData = nullptr;
  std::map<std::string, ManagedAsset> assets;
  // Handles (Scene::handle) rather than pointers: a scene is freed when it is unloaded.
  int sceneInstance = 0;
  int loadingScene = 0;
  float loadingDuration = 0.0f;

 protected:
  void OnAwake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void HandleSceneLoaded(engine::Scene* scene, engine::LoadSceneMode mode);
  engine::Routine ChangeScene(std::string target, bool showLoadingScreen, std::string loading);
  engine::Routine LoadAndReleaseAssets(std::vector<std::string> references);
  engine::Routine LoadAsset(std::string key);

  bool isLoading = false;
  bool subscribed = false;
};

}  // namespace zk
