#include "engine/render/RenderSystem.h"

#include <SDL.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/PngCodec.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/SortingLayers.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/serial/ProjectSettings.h"

namespace engine {

namespace {
RenderSystem* g_instance = nullptr;

std::vector<RenderSystem::Pass>& Passes() {
  static std::vector<RenderSystem::Pass> p;
  return p;
}

struct RenderSettings {
  std::vector<std::string> sortingLayers{"Default"};
  void Visit(FieldVisitor& v) { Field(v, "sortingLayers", sortingLayers); }
};

[[maybe_unused]] const bool registered = Application::RegisterSystem(
    [](const ApplicationOptions& o) { return std::make_unique<RenderSystem>(o); });
}  // namespace

RenderSystem::RenderSystem(const ApplicationOptions& options) {
  RenderSettings settings;
  ProjectSettings::ReadSection("render", [&](FieldVisitor& v) { settings.Visit(v); });
  SortingLayers::Set(settings.sortingLayers);

  RenderDevice::Options o;
  o.headless = options.headless;
  o.width = options.windowWidth;
  o.height = options.windowHeight;
  device_ = std::make_unique<RenderDevice>(o);
  const glm::ivec2 size = device_->screenSize();
  Screen::Set(size.x, size.y);
  exitScreenshot_ = options.screenshotPath;
  if (device_->window()) SDL_AddEventWatch(reinterpret_cast<SDL_EventFilter>(&EventWatch), this);
  g_instance = this;
}

RenderSystem::~RenderSystem() {
  if (device_->window()) SDL_DelEventWatch(reinterpret_cast<SDL_EventFilter>(&EventWatch), this);
  if (!exitScreenshot_.empty()) {
    if (frames_ == 0) {
      Log::Warning(exitScreenshot_ + ": no frame was drawn, no screenshot written");
    } else if (device_->headless()) {
      device_->SaveScreenshot(exitScreenshot_);  // the surface still holds the last frame
    } else if (!lastFrame_.empty()) {
      if (!PngCodec::WriteFile(exitScreenshot_, lastW_, lastH_, lastFrame_.data()))
        Log::Error(exitScreenshot_ + ": cannot write the screenshot");
    }
  }
  if (g_instance == this) g_instance = nullptr;
  device_.reset();
  Screen::Set(0, 0);
}

RenderSystem* RenderSystem::instance() {
  return g_instance;
}

bool RenderSystem::AddPass(Pass pass) {
  Passes().push_back(std::move(pass));
  return true;
}

void RenderSystem::RequestScreenshot(std::string path) {
  screenshotRequests_.push_back(std::move(path));
}

int RenderSystem::EventWatch(void* self, void* event) {
  auto* rs = static_cast<RenderSystem*>(self);
  auto* e = static_cast<SDL_Event*>(event);
  if (e->type == SDL_QUIT) {
    Application::Quit();
  } else if (e->type == SDL_APP_WILLENTERBACKGROUND ||
             (e->type == SDL_WINDOWEVENT && e->window.event == SDL_WINDOWEVENT_MINIMIZED)) {
    // Going to the background is the moment components save and stop.
    Application::SetPaused(true);
  } else if (e->type == SDL_APP_DIDENTERFOREGROUND ||
             (e->type == SDL_WINDOWEVENT && e->window.event == SDL_WINDOWEVENT_RESTORED)) {
    Application::SetPaused(false);
  } else if (e->type == SDL_KEYDOWN && e->key.repeat == 0) {
    const SDL_Keycode k = e->key.keysym.sym;
    if (k == SDLK_F12) {
      std::string dir = Application::persistentDataPath();
      if (dir.empty()) dir = ".";
      rs->RequestScreenshot(dir + "/screenshot-" + std::to_string(++rs->f12Count_) + ".png");
    } else if (k == SDLK_F11 || (k == SDLK_RETURN && (e->key.keysym.mod & KMOD_ALT))) {
      rs->device_->ToggleFullscreen();
    }
  }
  return 1;
}

void RenderSystem::CollectRenderers() {
  renderers_.clear();
  SceneManager::ForEachComponent(false, [&](Component* c) {
    if (auto* r = dynamic_cast<Renderer*>(c); r && r->enabled()) renderers_.push_back(r);
  });
}

void RenderSystem::RenderCamera(Camera& camera) {
  RenderDevice& d = *device_;
  std::vector<Renderer*> seen;
  seen.reserve(renderers_.size());
  for (Renderer* r : renderers_)
    if (!r->IsDestroyPending() && camera.Sees(r->gameObject()->layer())) seen.push_back(r);
  // Stable: equal keys keep scene order.
  std::stable_sort(seen.begin(), seen.end(), [](const Renderer* a, const Renderer* b) {
    const int la = a->sortingLayerValue(), lb = b->sortingLayerValue();
    if (la != lb) return la < lb;
    return a->sortingOrder < b->sortingOrder;
  });
  for (Renderer* r : seen) r->Prepare(d);
  RenderTexture* target = camera.targetTexture().get();
  d.SetTarget(target);
  if (camera.clearFlags == CameraClearFlags::SolidColor) d.Clear(camera.backgroundColor);
  RenderContext ctx{d, camera.WorldToTargetPixels(), &camera};
  for (Renderer* r : seen) r->Draw(ctx);
  if (!target)
    for (auto& pass : Passes()) pass(d, &camera);
  d.Flush();
  if (target) target->MarkRendered();
}

void RenderSystem::RenderCameraNow(Camera& camera) {
  if (!device_->ok()) return;
  RenderTexture* previous = device_->target();
  CollectRenderers();
  RenderCamera(camera);
  device_->SetTarget(previous);
}

void RenderSystem::Render() {
  RenderDevice& d = *device_;
  if (!d.ok()) return;
  if (d.headless() && !Application::options().drawHeadless && screenshotRequests_.empty()) return;
  const glm::ivec2 size = d.screenSize();
  Screen::Set(size.x, size.y);
  CollectRenderers();

  std::vector<Camera*> cams;
  for (Camera* c : Camera::allCameras())
    if (c->isActiveAndEnabled() && !c->IsDestroyPending()) cams.push_back(c);
  std::stable_sort(cams.begin(), cams.end(), [](const Camera* a, const Camera* b) {
    const bool ta = a->targetTexture() != nullptr, tb = b->targetTexture() != nullptr;
    if (ta != tb) return ta;
    return a->depth < b->depth;
  });
  bool screenDrawn = false;
  for (Camera* c : cams) {
    if (!c->targetTexture() && !screenDrawn) {
      d.SetTarget(nullptr);
      d.Clear(Color::black());
      screenDrawn = true;
    }
    RenderCamera(*c);
  }
  d.SetTarget(nullptr);
  if (!screenDrawn) d.Clear(Color::black());
  for (auto& pass : Passes()) pass(d, nullptr);
  d.Flush();
  ++frames_;

  for (auto& path : screenshotRequests_)
    if (d.SaveScreenshot(path)) Log::Info("screenshot written: " + path);
  screenshotRequests_.clear();
  // A window's back buffer is gone after presenting; keep a copy for the exit screenshot.
  if (!d.headless() && !exitScreenshot_.empty()) d.ReadScreen(lastFrame_, lastW_, lastH_);
  d.Present();
}

}  // namespace engine
