#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Event.h"

namespace engine {

class Scene;
class GameObject;
class Component;

enum class LoadSceneMode { Single = 0, Additive = 1 };

// Turns a scene name into objects. Prepare runs when the load starts (reading and checking the
// file); Build runs at activation and creates the objects in the given scene.
class SceneLoader {
 public:
  virtual ~SceneLoader() = default;
  virtual std::shared_ptr<void> Prepare(const std::string& sceneName, std::string& error) = 0;
  virtual bool Build(Scene& scene, const std::shared_ptr<void>& prepared, std::string& error) = 0;
};

class SceneLoadOperation : public AsyncOperation {
 public:
  const std::string& sceneName() const { return sceneName_; }
  bool failed() const { return failed_; }

 private:
  friend class SceneManager;
  std::string sceneName_;
  LoadSceneMode mode_ = LoadSceneMode::Single;
  std::shared_ptr<void> prepared_;
  bool preparedDone_ = false;
  bool failed_ = false;
  bool unload_ = false;
  Scene* target_ = nullptr;
};

// Loaded scenes, the active scene and scene loading. Loads are carried out in order, one at a
// time, at the end of a frame; an asynchronous load waits at 90% while its activation is held.
class SceneManager {
 public:
  static void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  static std::shared_ptr<SceneLoadOperation> LoadSceneAsync(
      const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  static std::shared_ptr<SceneLoadOperation> UnloadSceneAsync(Scene* scene);
  static Scene* CreateScene(const std::string& name);

  static Scene* GetActiveScene();
  static bool SetActiveScene(Scene* scene);
  // Loaded scenes in load order, without the scene of objects kept across loads.
  static int sceneCount();
  static Scene* GetSceneAt(int index);
  static Scene* GetSceneByName(const std::string& name);
  static bool IsLoading();

  // Moves the object's root to the scene that survives every load.
  static void DontDestroyOnLoad(GameObject* object);
  static Scene* dontDestroyOnLoadScene();

  // Every component of the loaded scenes in search order: the kept scene first, then the
  // loaded scenes in load order, each depth-first in sibling order.
  static void ForEachComponent(bool includeInactive, const std::function<void(Component*)>& f);
  static void ForEachRoot(const std::function<void(GameObject*)>& f);

  static void SetLoader(std::unique_ptr<SceneLoader> loader);
  static SceneLoader* loader();

  static Event<Scene*, LoadSceneMode> sceneLoaded;
  static Event<Scene*> sceneUnloaded;
  static Event<Scene*, Scene*> activeSceneChanged;

  // Frame-loop hooks.
  // Returns whether a scene was activated.
  static bool ProcessLoads();
  static void UnloadAll();

 private:
  static void Activate(SceneLoadOperation& op);
  static void Unload(Scene* scene);
};

}  // namespace engine
