/*
 * Runs a scene change as one coroutine and passes the engine's scene-loaded event on to its own
 * listeners. LoadScene checks the request, then ChangeScene brings up the loading scene, settles
 * which templates stay in memory, loads the target and, behind a loading screen, waits for the
 * SceneLoadFinished handlers before showing it. While isLoading is set, a second change is turned
 * down and Update counts loadingDuration. The assets map outlives a single change, so a template
 * needed twice in a row is not loaded again.
 */
#include "game/scenes/SceneController.h"

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/serial/TemplateLoadOperation.h"
#include "game/audio/SoundManager.h"
#include "game/core/TransitoryLevelData.h"
#include "game/results/LevelData.h"
#include "game/services/AnalyticsManager.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(SceneController);

void SceneController::Visit(engine::FieldVisitor& v) {
  Field(v, "transitoryLevelData", transitoryLevelData);
}

std::string SceneController::GetSceneName(SceneName scene) {
  const auto* e = SceneTable::Find(scene);
  return e ? e->file : "";
}

// The reverse lookup: "7_Race" gives Race, while a file without a row, such as "0_AppPreloader",
// gives nullopt.
std::optional<SceneName> SceneController::GetSceneName(const std::string& file) {
  const auto* e = SceneTable::FindByFile(file);
  if (!e) return std::nullopt;
  return e->scene;
}

std::pair<std::string, std::string> SceneController::GetSceneAnalyticsName(SceneName scene) {
  const auto* e = SceneTable::Find(scene);
  if (!e) return {};
  return {e->analyticsSection, e->analyticsPage};
}

void SceneController::OnAwake() {
  assets.clear();
  if (!subscribed) {
    engine::SceneManager::sceneLoaded.Add(this, &SceneController::HandleSceneLoaded);
    subscribed = true;
  }
}

void SceneController::OnEnable() {
  // The first enable happens before OnAwake has registered the service; OnAwake subscribes then.
  if (awakeCalled() && exists() && Instance() == this && !subscribed) {
    engine::SceneManager::sceneLoaded.Add(this, &SceneController::HandleSceneLoaded);
    subscribed = true;
  }
}

void SceneController::OnDisable() {
  engine::SceneManager::sceneLoaded.Remove(this, &SceneController::HandleSceneLoaded);
  subscribed = false;
}

void SceneController::OnDestroy() {
  OnDisable();
}

void SceneController::Update() {
  // Real time: a change may start while the game is paused.
  if (isLoading) loadingDuration += engine::Time::unscaledDeltaTime();
}

void SceneController::HandleSceneLoaded(engine::Scene* scene, engine::LoadSceneMode mode) {
  SceneLoaded.Invoke(scene, mode);
}

bool SceneController::LoadScene(SceneName sceneName, bool ShowLoadingScreen,
                                SceneName loadingSceneName) {
  if (isLoading) return false;
  engine::Scene* active = engine::SceneManager::GetActiveScene();
  SoundManager::NewSceneSting(active ? GetSceneName(active->name()) : std::nullopt, sceneName);
  const SceneTableEntry* target = SceneTable::Find(sceneName);
  if (!target) return false;
  const SceneTableEntry* loading = SceneTable::Find(loadingSceneName);
  loadingDuration = 0.0f;
  // Raised before the coroutine starts, so no second change can slip in while this one waits
  // between frames.
  isLoading = true;
  StartCoroutine(
      ChangeScene(target->file, ShowLoadingScreen, loading ? loading->file : "0_Loading"));
  return true;
}

// The names are taken by value because the coroutine goes on after LoadScene has returned; its
// frame holds its own copies.
engine::Routine SceneController::ChangeScene(std::string target, bool showLoadingScreen,
                                             std::string loading) {
  engine::Scene* active = engine::SceneManager::GetActiveScene();
  if (showLoadingScreen && (!active || active->name() != loading)) {
    auto op = engine::SceneManager::LoadSceneAsync(loading);
    co_await engine::Await(op);
    if (engine::Scene* s = engine::SceneManager::GetSceneByName(loading))
      loadingScene = s->handle();
  }

  // Stays empty for every target but the race, and the call below then releases whatever templates
  // are still held.
  std::vector<std::string> references;
  if (target == GetSceneName(SceneName::Race)) {
    LevelData* level = transitoryLevelData ? transitoryLevelData->SelectedLevel() : nullptr;
    if (level) level->AppendAssetReferences(references);
    co_await engine::NextFrame();
  }
  co_await LoadAndReleaseAssets(references);

  auto op = engine::SceneManager::LoadSceneAsync(target);
  // Without a loading screen the scene may activate by itself and the loop runs until isDone. With
  // one the loop leaves at 0.9, as a held load would not get further.
  op->SetAllowSceneActivation(!showLoadingScreen);
  // Held back, the load stops at 90%: that counts as loaded here.
  while (!op->isDone() && !(showLoadingScreen && op->progress() >= 0.9f))
    co_await engine::NextFrame();

  if (showLoadingScreen) {
    co_await AsyncEventUtils::InvokeAllAndWait(SceneLoadFinished, this);
    op->SetAllowSceneActivation(true);
    while (!op->isDone()) co_await engine::NextFrame();
  }
  if (engine::Scene* s = engine::SceneManager::GetSceneByName(target)) sceneInstance = s->handle();
  isLoading = false;
  if (target == GetSceneName(SceneName::Splash)) {
    if (AnalyticsManager* analytics = AnalyticsManager::Instance())
      analytics->TrackLoadDuration(loadingDuration);
  }
}

// Loads what is missing before it releases what is no longer wanted. With A loaded and B asked
// for, toRelease starts as A, B is loaded, then A leaves the map and is released. Asking for A
// again empties toRelease and loads nothing. An entry whose last load failed is tried again.
engine::Routine SceneController::LoadAndReleaseAssets(std::vector<std::string> references) {
  std::map<std::string, ManagedAsset> toRelease = assets;
  for (const std::string& key : references) {
    if (auto it = toRelease.find(key); it != toRelease.end()) toRelease.erase(it);
    ManagedAsset& entry = assets[key];
    entry.assetReference = key;
    if (entry.IsLoading() || entry.IsLoaded()) continue;
    co_await LoadAsset(key);
  }
  for (auto& [key, entry] : toRelease) {
    assets.erase(key);
    entry.Release();
  }
}

engine::Routine SceneController::LoadAsset(std::string key) {
  assets[key].State = AssetState::Loading;
  auto op = engine::TemplateLoadOperation::Start(key);
  co_await engine::Await(op);
  // Looked up afresh after the wait, so an entry erased in the meantime is neither touched nor
  // created again.
  auto it = assets.find(key);
  if (it != assets.end())
    it->second.State = op->succeeded() ? AssetState::Loaded : AssetState::Failed;
}

}  // namespace zk
