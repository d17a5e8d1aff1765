/*
 * Plays the game unattended by pairing a per-frame watcher with a coroutine. Update notices each
 * change of active scene and raises entries; Run waits for entries to pass the number it has
 * handled, then awaits the steps found for that scene, or DefaultSteps. The steps act through Tap
 * and Drag, which wait for the injector to finish before they return. Finish sets done, which
 * stops the watcher at once and Run as soon as the current steps return.
 */
#include "game/demo/JourneyDirector.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include <glm/vec3.hpp>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputInjector.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "game/demo/JourneySteps.h"
#include "game/localisation/Localiser.h"
#include "game/scenes/SceneController.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(JourneyDirector);

namespace {

// A screen with no steps of its own: its back button, if it has one, returns; else it should lead
// on by itself (the logo, the preloader), and the journey ends when it does not.
engine::Routine DefaultSteps(JourneyDirector& director, int) {
  engine::GameObject* back = engine::GameObject::Find("BackButton");
  if (back != nullptr && back->activeInHierarchy()) {
    co_await director.Tap(back, "back");
    co_return;
  }
  const std::string name = JourneyDirector::ActiveSceneName();
  float waited = 0.0f;
  // Both captured locals live in the coroutine's frame, so the references hold while it is
  // suspended. The wait ends on a scene change or on the time limit, and the name check after it
  // tells which.
  co_await engine::Until([&name, &waited] {
    waited += engine::Time::unscaledDeltaTime();
    return JourneyDirector::ActiveSceneName() != name || waited > JourneyDirector::kLeadOnSeconds;
  });
  if (JourneyDirector::ActiveSceneName() == name)
    director.Finish(false, "journey: no way on from " + name);
}

bool SceneChanging() {
  // Without a controller nothing can be loading, so the scene counts as arrived.
  return SceneController::exists() && SceneController::Instance()->IsLoading();
}

}  // namespace

// entries is still 0 after this, so Run sleeps until Update sees a scene with another name.
void JourneyDirector::Begin(const Settings& s) {
  settings = s;
  // The scene open when the journey begins (the engine's empty one) is not a screen.
  lastSeen = ActiveSceneName();
  StartCoroutine(Run());
}

std::string JourneyDirector::ActiveSceneName() {
  engine::Scene* scene = engine::SceneManager::GetActiveScene();
  return scene ? scene->name() : std::string();
}

void JourneyDirector::Say(const std::string& line) {
  report.push_back(line);
  if (output) output(line);
}

void JourneyDirector::Finish(bool ok, const std::string& why) {
  // The first call decides the outcome and later ones do nothing. Finish does not stop the
  // coroutine that calls it, so steps must return by themselves afterwards.
  if (done) return;
  if (!why.empty()) Say(why);
  Say(ok ? "journey done" : "journey failed");
  done = true;
  succeeded = ok;
  if (settings.quitWhenDone) engine::Application::Quit();
}

void JourneyDirector::Update() {
  if (done) return;
  // Every scene that becomes active is reported as it appears, loading scenes included.
  const std::string now = ActiveSceneName();
  // The name is compared with the last one seen, so going back to a screen counts as a new entry
  // once another scene has been active in between.
  if (!now.empty() && now != lastSeen) {
    lastSeen = now;
    ++entries;
    Say("scene " + now);
  }
  // Unscaled time, so a game paused through its time scale still runs into the limit.
  elapsed += engine::Time::unscaledDeltaTime();
  if (elapsed > settings.maxSeconds) Finish(false, "journey: stuck in " + ActiveSceneName());
}

void JourneyDirector::Shoot(const std::string& name) {
  if (settings.screenshot.empty()) return;
  std::string path = settings.screenshot;
  const auto dot = path.rfind('.');
  const auto slash = path.rfind('/');
  // A dot counts as an extension only after the last slash. For the name Cup, out/run.png becomes
  // out/run-Cup.png, and shots.v1/run becomes shots.v1/run-Cup.png.
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  path.insert(hasExtension ? dot : path.size(), "-" + name);
  if (!hasExtension) path += ".png";
  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  // The error code overload does not throw, so a folder that cannot be made does not break off the
  // journey.
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  if (auto* rs = engine::RenderSystem::instance()) rs->RequestScreenshot(path);
}

glm::vec2 JourneyDirector::ScreenPoint(engine::GameObject* control) {
  if (control == nullptr) return glm::vec2(0.0f);
  if (auto* rect = dynamic_cast<engine::RectTransform*>(control->transform())) {
    // Overlay canvases lay their rectangles out in screen pixels.
    const auto corners = rect->GetWorldCorners();
    // Corners 0 and 2 are diagonal opposites, so their average is the middle: (100, 50) and (300,
    // 150) give (200, 100).
    return glm::vec2(corners[0] + corners[2]) * 0.5f;
  }
  const engine::Camera* camera = engine::Camera::main();
  if (camera == nullptr) return glm::vec2(0.0f);
  const glm::vec3 p = camera->WorldToScreenPoint(control->transform()->position());
  return {p.x, p.y};
}

engine::Routine JourneyDirector::Wait(float seconds) {
  co_await engine::SecondsRealtime(seconds);
}

engine::Routine JourneyDirector::Tap(engine::Component* control, const std::string& label,
                                     float settleSeconds) {
  // A null component is passed on as a null object, so a missing control fails in one place.
  co_await Tap(control ? control->gameObject() : nullptr, label, settleSeconds);
}

engine::Routine JourneyDirector::Tap(engine::GameObject* control, const std::string& label,
                                     float settleSeconds) {
  if (control == nullptr || !control->activeInHierarchy()) {
    Finish(false, "journey: nothing to tap for " + label);
    co_return;
  }
  Say("tap " + label);
  engine::InputInjector::Tap(ScreenPoint(control));
  // The tap is spread over time by the injector; returning earlier would let the next action run
  // into it.
  co_await engine::Until([] { return engine::InputInjector::idle(); });
  co_await engine::SecondsRealtime(settleSeconds);
}

glm::vec2 JourneyDirector::AlongRow(glm::vec2 fraction) {
  // Right to left, (0.75, 0.5) becomes (0.25, 0.5); the height is kept.
  return Localiser::CurrentIsRTL() ? glm::vec2(1.0f - fraction.x, fraction.y) : fraction;
}

engine::Routine JourneyDirector::Drag(glm::vec2 from, glm::vec2 to, const std::string& label,
                                      float settleSeconds) {
  const glm::vec2 size(static_cast<float>(engine::Screen::width()),
                       static_cast<float>(engine::Screen::height()));
  Say("drag " + label);
  // About a third of a second, as a child's swipe.
  engine::InputInjector::Drag(from * size, to * size, 20);
  co_await engine::Until([] { return engine::InputInjector::idle(); });
  co_await engine::SecondsRealtime(settleSeconds);
}

engine::Routine JourneyDirector::Run() {
  int handled = 0;
  while (!done) {
    // The next screen: entered since the last steps ran, and fully arrived.
    co_await engine::Until(
        [this, &handled] { return done || (entries > handled && !SceneChanging()); });
    // Finish may have been called during the wait, for instance by the time limit in Update.
    if (done) break;
    // Catches up rather than adding one: if entries went from 3 to 5 during the last steps, the
    // scene in between is passed over and the present one is handled once.
    handled = entries;
    const std::string name = ActiveSceneName();
    const int visit = ++visits[name];
    co_await engine::SecondsRealtime(1.0f);
    if (visit == 1) Shoot(name);
    // The picture is taken on the next frame, so the steps hold back until then and cannot change
    // the screen first.
    co_await engine::NextFrame{};
    JourneyStepsFn steps = JourneySteps::Find(name);
    co_await (steps ? steps : &DefaultSteps)(*this, visit);
  }
}

}  // namespace zk
