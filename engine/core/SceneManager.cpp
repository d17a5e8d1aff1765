/*
 * Keeps the loaded scenes, the active scene and a queue of load and unload requests in one shared
 * state. Requests only join the queue; ProcessLoads later takes them from the front, prepares a
 * load through the loader and, once activation is allowed, has Activate build the scene and send
 * the events. Objects kept across loads live in a separate scene, created on first use and held
 * outside the list, so counts and lookups by name or index don't see it.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>
#include <deque>

#include "engine/core/BorrowedVector.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {

Event<Scene*, LoadSceneMode> SceneManager::sceneLoaded;
Event<Scene*> SceneManager::sceneUnloaded;
Event<Scene*, Scene*> SceneManager::activeSceneChanged;

namespace {
struct SmState {
  std::vector<std::unique_ptr<Scene>> scenes;  // load order
  std::unique_ptr<Scene> kept;                 // objects kept across loads
  Scene* active = nullptr;
  std::deque<std::shared_ptr<SceneLoadOperation>> queue;
  std::unique_ptr<SceneLoader> loader;
  // Starts at 1 because the kept scene uses handle 0.
  int nextHandle = 1;
};
// The state is built on the first call, so other static initializers can use it whatever their
// order.
SmState& M() {
  static SmState s;
  return s;
}
}  // namespace

void SceneManager::SetLoader(std::unique_ptr<SceneLoader> loader) {
  M().loader = std::move(loader);
}
SceneLoader* SceneManager::loader() {
  return M().loader.get();
}

Scene* SceneManager::CreateScene(const std::string& name) {
  auto scene = std::make_unique<Scene>(name, M().nextHandle++);
  scene->loaded_ = true;
  Scene* raw = scene.get();
  M().scenes.push_back(std::move(scene));
  // The first scene becomes active without an activeSceneChanged event.
  if (!M().active) M().active = raw;
  return raw;
}

// Nothing has been loaded when this returns; the request has only joined the queue.
void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
  LoadSceneAsync(name, mode);
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(const std::string& name,
                                                                 LoadSceneMode mode) {
  auto op = std::make_shared<SceneLoadOperation>();
  op->sceneName_ = name;
  op->mode_ = mode;
  M().queue.push_back(op);
  return op;
}

std::shared_ptr<SceneLoadOperation> SceneManager::UnloadSceneAsync(Scene* scene) {
  auto op = std::make_shared<SceneLoadOperation>();
  op->unload_ = true;
  op->target_ = scene;
  op->sceneName_ = scene ? scene->name() : "";
  M().queue.push_back(op);
  return op;
}

bool SceneManager::IsLoading() {
  return !M().queue.empty();
}

Scene* SceneManager::GetActiveScene() {
  return M().active;
}

bool SceneManager::SetActiveScene(Scene* scene) {
  // The kept scene can't become active, and neither can a scene that is being unloaded, since
  // Unload clears its loaded flag first.
  if (!scene || !scene->isLoaded() || scene == M().kept.get()) return false;
  Scene* previous = M().active;
  M().active = scene;
  if (previous != scene) activeSceneChanged.Invoke(previous, scene);
  return true;
}

int SceneManager::sceneCount() {
  return static_cast<int>(M().scenes.size());
}

Scene* SceneManager::GetSceneAt(int index) {
  if (index < 0 || index >= sceneCount()) return nullptr;
  return M().scenes[static_cast<std::size_t>(index)].get();
}

Scene* SceneManager::GetSceneByName(const std::string& name) {
  for (auto& s : M().scenes)
    if (s->name() == name) return s.get();
  return nullptr;
}

Scene* SceneManager::dontDestroyOnLoadScene() {
  if (!M().kept) {
    M().kept = std::make_unique<Scene>("DontDestroyOnLoad", 0);
    M().kept->loaded_ = true;
  }
  return M().kept.get();
}

void SceneManager::DontDestroyOnLoad(GameObject* object) {
  if (IsGone(object)) return;
  GameObject* root = object->transform()->root()->gameObject();
  Scene* from = root->scene();
  Scene* to = dontDestroyOnLoadScene();
  if (from == to) return;
  for (auto it = from->roots_.begin(); it != from->roots_.end(); ++it) {
    if (it->get() == root) {
      // Ownership moves over before the emptied slot is erased, so the object is never without an
      // owner. The two lists differ here, so the push can't invalidate the iterator.
      to->roots_.push_back(std::move(*it));
      from->roots_.erase(it);
      break;
    }
  }
  root->SetSceneRecursive(to);
}

void SceneManager::ForEachRoot(const std::function<void(GameObject*)>& f) {
  auto visit = [&](Scene* s) {
    // Copy: callbacks may add roots. The copy's buffer is kept: this runs every frame.
    static std::vector<GameObject*> pool;
    BorrowedVector<GameObject*> roots(pool);
    for (auto& r : s->roots_) roots->push_back(r.get());
    for (GameObject* r : *roots)
      if (!r->IsDestroyPending()) f(r);
  };
  if (M().kept) visit(M().kept.get());
  // Goes by index and reads the size again each time, since a callback may create a scene and make
  // the vector reallocate.
  for (std::size_t i = 0; i < M().scenes.size(); ++i) visit(M().scenes[i].get());
}

void SceneManager::ForEachComponent(bool includeInactive,
                                    const std::function<void(Component*)>& f) {
  ForEachRoot([&](GameObject* root) {
    root->ForEachInTree(includeInactive, [&](const GameObject& go) {
      if (go.IsDestroyPending()) return;
      for (auto& c : go.components())
        if (!c->IsDestroyPending()) f(c.get());
    });
  });
}

void SceneManager::Unload(Scene* scene) {
  // A copy, so that removing roots during destruction can't disturb the loop.
  std::vector<GameObject*> roots = scene->GetRootGameObjects();
  for (GameObject* r : roots) DestroyImmediate(r);
  scene->loaded_ = false;
  // Handlers still find the scene in the list, but already without its roots and marked as not
  // loaded.
  sceneUnloaded.Invoke(scene);
  auto& list = M().scenes;
  auto it = std::find_if(list.begin(), list.end(), [scene](auto& s) { return s.get() == scene; });
  // Keeps the scene object alive to the end of the function, because the activeSceneChanged
  // handlers below still receive its pointer.
  std::unique_ptr<Scene> owned;
  if (it != list.end()) {
    owned = std::move(*it);
    list.erase(it);
  }
  if (M().active == scene) {
    M().active = list.empty() ? nullptr : list.front().get();
    if (M().active) activeSceneChanged.Invoke(scene, M().active);
  }
}

void SceneManager::Activate(SceneLoadOperation& op) {
  if (op.mode_ == LoadSceneMode::Single) {
    while (!M().scenes.empty()) Unload(M().scenes.back().get());
    Lifecycle::ProcessDestroys();
  }
  auto scene = std::make_unique<Scene>(op.sceneName_, M().nextHandle++);
  Scene* raw = scene.get();
  M().scenes.push_back(std::move(scene));
  Scene* previousActive = M().active;
  // Set before Build, so objects created there already see the new scene as the active one. The
  // events wait until the scene is built and marked as loaded.
  if (op.mode_ == LoadSceneMode::Single || !M().active) M().active = raw;
  std::string error;
  if (!M().loader || !M().loader->Build(*raw, op.prepared_, error)) {
    if (!error.empty()) op.failed_ = true;
  }
  raw->loaded_ = true;
  op.prepared_.reset();
  if (M().active != previousActive) activeSceneChanged.Invoke(previousActive, M().active);
  sceneLoaded.Invoke(raw, op.mode_);
}

bool SceneManager::ProcessLoads() {
  bool activated = false;
  // One operation at a time, in order; a held-back load keeps the ones behind it waiting.
  while (!M().queue.empty()) {
    // A shared copy keeps the operation alive after it leaves the queue.
    auto op = M().queue.front();
    if (op->unload_) {
      M().queue.pop_front();
      if (op->target_) {
        bool present = false;
        // The target may have been unloaded while the request waited, so its address is looked up
        // in the list before the pointer is used.
        for (auto& s : M().scenes) present = present || s.get() == op->target_;
        if (present) Unload(op->target_);
      }
      op->Finish();
      continue;
    }
    if (!op->preparedDone_) {
      // A held-back load is met again on later calls; this flag keeps it from being prepared
      // twice.
      op->preparedDone_ = true;
      std::string error;
      op->prepared_ = M().loader ? M().loader->Prepare(op->sceneName_, error) : nullptr;
      if (!op->prepared_) {
        Log::Error("scene \"" + op->sceneName_ +
                   "\" could not be loaded: " + (error.empty() ? "no scene loader" : error));
        op->failed_ = true;
        M().queue.pop_front();
        op->Finish();
        continue;
      }
      op->SetProgress(0.9f);
    }
    if (!op->allowSceneActivation()) return activated;
    // Removed before activation. Loads requested by handlers during Activate join the queue behind
    // it and are taken up by this same loop.
    M().queue.pop_front();
    Activate(*op);
    activated = true;
    op->Finish();
  }
  return activated;
}

void SceneManager::UnloadAll() {
  M().queue.clear();
  while (!M().scenes.empty()) Unload(M().scenes.back().get());
  if (M().kept) {
    std::vector<GameObject*> roots = M().kept->GetRootGameObjects();
    for (GameObject* r : roots) DestroyImmediate(r);
    M().kept.reset();
  }
  M().active = nullptr;
}

}  // namespace engine
