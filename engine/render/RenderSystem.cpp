/*
 * Turns the live scene into a finished picture once per frame and answers the window events that
 * affect it. Render gathers the enabled renderers, sorts the cameras and hands them to
 * RenderCamera, which culls, sorts, prepares and draws into the screen or a render texture.
 * Registered passes then draw on top, screenshots are read back, and the frame is presented.
 * Cameras share the collected renderer list, so it has to be filled before RenderCamera runs. The
 * frame counter advances with drawn frames and also times the release of pictures left over from
 * replaced scenes.
 */
#include "engine/render/RenderSystem.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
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

// A function-local static is built on first call, so AddPass works from static initialisers in any
// order.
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
  // The device's real size is published, not the requested one: a window's drawable can differ
  // from the size asked for.
  const glm::ivec2 size = device_->screenSize();
  Screen::Set(size.x, size.y);
  exitScreenshot_ = options.screenshotPath;
  if (device_->window()) SDL_AddEventWatch(reinterpret_cast<SDL_EventFilter>(&EventWatch), this);
  // A single-mode load at drawn frame 200 sets eviction for frame 260; another such load before
  // then pushes it back. Other modes leave the schedule alone.
  SceneManager::sceneLoaded.Add(this, [this](Scene*, LoadSceneMode mode) {
    if (mode == LoadSceneMode::Single) evictAt_ = frames_ + kSceneSettleFrames;
  });
  g_instance = this;
}

RenderSystem::~RenderSystem() {
  SceneManager::sceneLoaded.Remove(this);
  // The watch holds a raw pointer to this object, so it has to go, with the same function and
  // argument, before the object does.
  if (device_->window()) SDL_DelEventWatch(reinterpret_cast<SDL_EventFilter>(&EventWatch), this);
  // This comes before the device is reset, because the headless branch still reads from its
  // surface.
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

// SDL calls a watch as the event is queued, not when the queue is polled, so pausing takes effect
// before the system suspends the process. The return value of a watch is ignored.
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

// Preloading covers every enabled renderer, including those a camera later culls. The order of
// collection becomes the last sorting key.
void RenderSystem::CollectRenderers() {
  renderers_.clear();
  SceneManager::ForEachComponent(false, [&](Component* c) {
    if (auto* r = dynamic_cast<Renderer*>(c); r && r->enabled()) {
      r->PreloadOnce(*device_);
      renderers_.push_back(r);
    }
  });
}

// Carries the target's four corners back to world space and takes their bounding box, so a rotated
// camera gets a box larger than its view. On false, min and max are left unset.
bool RenderSystem::ViewRect(const Camera& camera, glm::vec2& min, glm::vec2& max) {
  const glm::mat4 m = camera.WorldToTargetPixels();
  // Only an untilted camera maps world x, y alone to pixels; a tilted one culls nothing.
  if (std::fabs(m[2][0]) > 1e-6f || std::fabs(m[2][1]) > 1e-6f) return false;
  // glm indexes columns first, so a*x + b*y and c*x + e*y give pixel x and y before translation.
  // With a = 100, e = -100, b = c = 0, translation (640, 360) and a 1280x720 target, the slackened
  // corners give x from -6.41 to 6.41 and y from -3.61 to 3.61.
  const float a = m[0][0], b = m[1][0], c = m[0][1], e = m[1][1];
  const float det = a * e - b * c;
  // A collapsed matrix has no inverse.
  if (std::fabs(det) < 1e-12f) return false;
  const RenderTexture* target = camera.targetTexture().get();
  const glm::vec2 size =
      target ? glm::vec2(target->width(), target->height()) : glm::vec2(device_->screenSize());
  // One pixel of slack around the target, for rounding at the edges.
  const float x0 = -1.0f, y0 = -1.0f, x1 = size.x + 1.0f, y1 = size.y + 1.0f;
  bool first = true;
  for (int i = 0; i < 4; ++i) {
    const float px = ((i & 1) ? x1 : x0) - m[3][0], py = ((i & 2) ? y1 : y0) - m[3][1];
    const glm::vec2 w((e * px - b * py) / det, (a * py - c * px) / det);
    min = first ? w : glm::min(min, w);
    max = first ? w : glm::max(max, w);
    first = false;
  }
  return true;
}

// Works from the renderers already collected and leaves the device on this camera's target;
// callers restore it.
void RenderSystem::RenderCamera(Camera& camera) {
  RenderDevice& d = *device_;
  RenderContext ctx{d, camera.WorldToTargetPixels(), &camera};
  const bool cull = culling_ && ViewRect(camera, ctx.viewMin, ctx.viewMax);
  if (!cull) ctx.viewMin = glm::vec2(-1e30f), ctx.viewMax = glm::vec2(1e30f);
  // Renderers wholly outside the view are neither prepared nor drawn. A camera drawn from
  // inside another's pass (Camera::Render in Prepare) sorts into a list of its own.
  std::vector<Sorted> nested;
  std::vector<Sorted>& seen = depth_ == 0 ? seen_ : nested;
  ++depth_;
  seen.clear();
  // Room for all of them at once: a view that widens never grows the list mid-race.
  if (depth_ == 1) seen.reserve(renderers_.size());
  // The shared list is not read after this loop, so a nested camera may refill it during Prepare.
  for (std::size_t i = 0; i < renderers_.size(); ++i) {
    Renderer* r = renderers_[i];
    if (r->IsDestroyPending() || !camera.Sees(r->gameObject()->layer())) continue;
    glm::vec2 lo, hi;
    if (cull && r->CullingRect(lo, hi) && !ctx.Visible(lo, hi)) {
      ++culled_;
      continue;
    }
    seen.push_back({r->sortingLayerValue(), r->sortingOrder, i, r});
  }
  // Equal keys keep scene order.
  std::sort(seen.begin(), seen.end(), [](const Sorted& a, const Sorted& b) {
    // Layer outranks order: layer 0, order 5 draws before layer 1, order -3. The index is needed
    // because std::sort is not stable.
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    return a.index < b.index;
  });
  // All preparation ends before the target is set, since a nested camera drawn here switches
  // targets.
  for (const Sorted& s : seen) s.renderer->Prepare(d);
  RenderTexture* target = camera.targetTexture().get();
  d.SetTarget(target);
  if (camera.clearFlags == CameraClearFlags::SolidColor) d.Clear(camera.backgroundColor);
  for (const Sorted& s : seen) s.renderer->Draw(ctx);
  --depth_;
  if (!target)
    for (auto& pass : Passes()) pass(d, &camera);
  // Batched quads must reach the texture before it is marked as rendered.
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
  // Skipped frames do not advance the counter; one pending screenshot is enough to have a headless
  // frame drawn.
  if (d.headless() && !Application::options().drawHeadless && screenshotRequests_.empty()) return;
  const glm::ivec2 size = d.screenSize();
  Screen::Set(size.x, size.y);
  CollectRenderers();

  std::vector<Camera*>& cams = cameras_;
  cams.clear();
  for (Camera* c : Camera::allCameras())
    if (c->isActiveAndEnabled() && !c->IsDestroyPending()) cams.push_back(c);
  // Insertion sort: stable, and no allocation for a handful of cameras.
  auto before = [](const Camera* a, const Camera* b) {
    // Texture cameras go first whatever their depth, so screen cameras can show this frame's
    // result.
    const bool ta = a->targetTexture() != nullptr, tb = b->targetTexture() != nullptr;
    if (ta != tb) return ta;
    return a->depth < b->depth;
  };
  // Screen cameras of depth 2 and 0 followed by a texture camera of depth 5 end up as texture 5,
  // screen 0, screen 2.
  for (std::size_t i = 1; i < cams.size(); ++i)
    for (std::size_t j = i; j > 0 && before(cams[j], cams[j - 1]); --j)
      std::swap(cams[j], cams[j - 1]);
  bool screenDrawn = false;
  for (Camera* c : cams) {
    // Runs for the first screen camera; later ones draw over its picture.
    if (!c->targetTexture() && !screenDrawn) {
      d.SetTarget(nullptr);
      // A camera clearing the screen itself makes a black clear first a wasted fill.
      if (c->clearFlags != CameraClearFlags::SolidColor) d.Clear(Color::black());
      screenDrawn = true;
    }
    RenderCamera(*c);
  }
  // The last camera may have drawn into a texture, and the overlay passes belong on the screen.
  d.SetTarget(nullptr);
  if (!screenDrawn) d.Clear(Color::black());
  for (auto& pass : Passes()) pass(d, nullptr);
  d.Flush();
  ++frames_;

  // Read after the flush and before presenting, while the target holds the complete frame.
  for (auto& path : screenshotRequests_)
    if (d.SaveScreenshot(path)) Log::Info("screenshot written: " + path);
  screenshotRequests_.clear();
  // A window's back buffer is gone after presenting; keep a copy for the exit screenshot.
  if (!d.headless() && !exitScreenshot_.empty()) d.ReadScreen(lastFrame_, lastW_, lastH_);
  d.Present();
  // -1 means nothing is scheduled; resetting it makes the eviction run once per scheduled load.
  if (evictAt_ >= 0 && frames_ >= evictAt_) {
    // The previous scenes' pictures are not drawn by this one; what it shows later comes
    // back from its pixels or file.
    evictAt_ = -1;
    d.EvictUnused(static_cast<std::uint64_t>(kSceneSettleFrames));
  }
}

}  // namespace engine
