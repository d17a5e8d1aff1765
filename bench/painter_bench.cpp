// The painter at the paint job's real size (512 x 256, the buggy's body) in the real workshop:
// a stroke frame with 0, 1, 4 or 16 new stamps and the workshop's frame with the pointer still,
// each split into SDL's drawing (timed at SDL's calls, linked with --wrap) and the rest, the
// game's own work; the heap allocations per frame; the end of a stroke until it is in the paint
// job (its read-back timed on its own); and the paint job encoded for the save (PNG and Base64)
// and the whole profile saved, against a raw libspng encode of the same pixels at its defaults.
//
//   taskset -c 0,1 build/release/bench/painter_bench --benchmark_min_time=1
// In a window (SDL's accelerated renderer; the CPU column is then the main thread's own work):
//   ZK_BENCH_WINDOW=1 xvfb-run -a -s "-screen 0 1920x1080x24" taskset -c 0,1
//     build/release/bench/painter_bench --benchmark_min_time=1   (one command line)
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <spng.h>
#include <stdlib.h>

#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Find.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/serial/AssetDatabase.h"
#include "game/catalogue/MakeData.h"
#include "game/core/DataManager.h"
#include "game/core/PlayerData.h"
#include "game/core/TransitoryLevelData.h"
#include "game/demo/RaceDemoDirector.h"
#include "game/vehicle/MakeVehicle.h"
#include "game/vehicle/PaintJobCodec.h"
#include "game/vehicle/Vehicle.h"
#include "game/vehicle/VehicleData.h"
#include "game/workshop/MakeSceneController.h"
#include "game/workshop/PaintStation.h"
#include "game/workshop/Painter.h"
#include "game/workshop/SwapSkinBtn.h"

// Counts heap allocations, to show a stroke frame makes none of its own. (GCC cannot see that
// the replaced new and delete pair up.)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace heap {
std::atomic<std::int64_t> count{0};
}
void* operator new(std::size_t n) {
  heap::count.fetch_add(1, std::memory_order_relaxed);
  void* p = std::malloc(n == 0 ? 1 : n);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}
void operator delete(void* p) noexcept {
  if (p == nullptr) return;
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  operator delete(p);
}

// Time spent inside SDL's drawing (the fill), counted at the calls themselves: the benchmark
// links with --wrap for them, so what is left of a frame is the game's own work. Wall time and
// the main thread's CPU time are both kept: the machine may be shared, and a window's GPU (or
// its software stand-in) fills on other threads.
namespace sdl {
std::int64_t ThreadCpuNs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}
std::int64_t WallNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
struct Clock {
  std::int64_t wallNs = 0, cpuNs = 0;
};
Clock fill;      // everything drawn, cleared, uploaded and presented
Clock readBack;  // render targets read back
struct Span {
  Clock& into;
  std::int64_t wall = WallNs(), cpu = ThreadCpuNs();
  ~Span() {
    into.wallNs += WallNs() - wall;
    into.cpuNs += ThreadCpuNs() - cpu;
  }
};
}  // namespace sdl

extern "C" {
int __real_SDL_RenderGeometry(SDL_Renderer*, SDL_Texture*, const SDL_Vertex*, int, const int*, int);
int __real_SDL_RenderCopy(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_Rect*);
int __real_SDL_RenderClear(SDL_Renderer*);
void __real_SDL_RenderPresent(SDL_Renderer*);
int __real_SDL_SetRenderTarget(SDL_Renderer*, SDL_Texture*);
int __real_SDL_UpdateTexture(SDL_Texture*, const SDL_Rect*, const void*, int);
int __real_SDL_RenderReadPixels(SDL_Renderer*, const SDL_Rect*, Uint32, void*, int);

int __wrap_SDL_RenderGeometry(SDL_Renderer* r, SDL_Texture* t, const SDL_Vertex* v, int nv,
                              const int* idx, int ni) {
  sdl::Span s{sdl::fill};
  return __real_SDL_RenderGeometry(r, t, v, nv, idx, ni);
}
int __wrap_SDL_RenderCopy(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* a, const SDL_Rect* b) {
  sdl::Span s{sdl::fill};
  return __real_SDL_RenderCopy(r, t, a, b);
}
int __wrap_SDL_RenderClear(SDL_Renderer* r) {
  sdl::Span s{sdl::fill};
  return __real_SDL_RenderClear(r);
}
void __wrap_SDL_RenderPresent(SDL_Renderer* r) {
  sdl::Span s{sdl::fill};
  __real_SDL_RenderPresent(r);
}
int __wrap_SDL_SetRenderTarget(SDL_Renderer* r, SDL_Texture* t) {
  sdl::Span s{sdl::fill};
  return __real_SDL_SetRenderTarget(r, t);
}
int __wrap_SDL_UpdateTexture(SDL_Texture* t, const SDL_Rect* r, const void* p, int pitch) {
  sdl::Span s{sdl::fill};
  return __real_SDL_UpdateTexture(t, r, p, pitch);
}
int __wrap_SDL_RenderReadPixels(SDL_Renderer* r, const SDL_Rect* rect, Uint32 f, void* p,
                                int pitch) {
  sdl::Span s{sdl::readBack};
  return __real_SDL_RenderReadPixels(r, rect, f, p, pitch);
}
}

namespace {

struct Workshop {
  zk::Painter* painter = nullptr;
  zk::Vehicle* vehicle = nullptr;
  zk::VehicleData* slot = nullptr;
  std::string renderer;
  bool ok = false;
};

Workshop& Open() {
  static Workshop w;
  static bool done = false;
  if (done) return w;
  done = true;
  static const std::string dir =
      (std::filesystem::temp_directory_path() / "zk-painter-bench").string();
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  engine::ApplicationOptions o;
  o.headless = true;
  o.drawHeadless = true;
  o.frameTime = 1.0f / 60.0f;
  o.seed = 9;
  o.assetsDir = ZK_ASSETS_DIR;
  o.generatedDir = ZK_GENERATED_DIR;
  o.dataDir = dir;
  o.windowWidth = 1280;
  o.windowHeight = 720;
  // ZK_BENCH_WINDOW=1 under a display draws into a real window through SDL's accelerated
  // renderer instead of the software one.
  const char* window = std::getenv("ZK_BENCH_WINDOW");
  const char* display = std::getenv("DISPLAY");
  if (window != nullptr && *window == '1' && display != nullptr && *display != 0) {
    unsetenv("SDL_VIDEODRIVER");
    o.headless = false;
  }
  if (!engine::Application::Init(o)) return w;
  w.renderer = engine::RenderSystem::instance()->device().rendererName();
  zk::DataManager::Ensure();
  auto* player = engine::AssetDatabase::Get<zk::PlayerData>("PlayerData");
  auto* tld = engine::AssetDatabase::Get<zk::TransitoryLevelData>("TransitoryLevelData");
  auto* make = engine::AssetDatabase::Get<zk::MakeData>("MakeData");
  if (player == nullptr || tld == nullptr || make == nullptr) return w;
  w.slot = player->vehicleData.front();
  zk::VehicleDNA dna = zk::RaceDemoDirector::DemoDesign(1);
  dna.saveSlotPosition = 0;
  w.slot->SetDNA(dna);
  w.slot->SetIsBuilt(false);
  w.slot->Build(make);
  tld->SetSelectedVehicle(w.slot);
  engine::SceneManager::LoadScene("4_MakeScene");
  for (int i = 0; i < 120; ++i) engine::Application::Step();
  auto* controller = engine::FindObjectOfType<zk::MakeSceneController>();
  if (controller == nullptr) return w;
  controller->NextStation();
  for (int i = 0; i < 200; ++i) engine::Application::Step();
  auto* station = dynamic_cast<zk::PaintStation*>(controller->CurrentStation());
  if (station == nullptr || station->painter == nullptr) return w;
  w.painter = station->painter;
  w.vehicle = controller->makeVehicle->vehicle;
  if (!w.vehicle->isUserSkin && station->swapSkinBtn != nullptr) station->swapSkinBtn->SwapSkin();
  for (int i = 0; i < 30; ++i) engine::Application::Step();
  w.ok = w.painter->HasPaintTarget() && w.vehicle->isUserSkin;
  return w;
}

glm::vec2 ScreenOf(glm::vec3 world) {
  const glm::vec3 s = engine::Camera::main()->WorldToScreenPoint(world);
  return {s.x, s.y};
}

// Screen points along the body, `stamps` fill steps apart.
struct Path {
  glm::vec2 left, right;
  float step = 1.0f;  // screen pixels per stamp
};

Path PathFor(const Workshop& w, int stamps, float fillRate) {
  const auto b = w.vehicle->paintFront->bounds();
  Path p;
  p.left = ScreenOf(b.center - glm::vec3(b.extents.x * 0.8f, 0, 0));
  p.right = ScreenOf(b.center + glm::vec3(b.extents.x * 0.8f, 0, 0));
  const glm::vec2 unit = ScreenOf(b.center + glm::vec3(fillRate, 0, 0)) - ScreenOf(b.center);
  p.step = unit.x * static_cast<float>(stamps) * 1.01f;
  return p;
}

// One frame's figures, split into SDL's drawing and the rest (the game's own work).
struct FrameSplit {
  std::int64_t frames = 0, allocs = 0;
  double wallMs = 0, fillMs = 0, readBackMs = 0, gameCpuMs = 0, worstGameCpuMs = 0;
  std::int64_t heapBefore = 0, wallBefore = 0, cpuBefore = 0;
  sdl::Clock fillBefore, readBefore;
  void Begin() {
    heapBefore = heap::count.load(std::memory_order_relaxed);
    fillBefore = sdl::fill;
    readBefore = sdl::readBack;
    wallBefore = sdl::WallNs();
    cpuBefore = sdl::ThreadCpuNs();
  }
  void End() {
    const double cpu = static_cast<double>(sdl::ThreadCpuNs() - cpuBefore) / 1e6;
    const double wall = static_cast<double>(sdl::WallNs() - wallBefore) / 1e6;
    allocs += heap::count.load(std::memory_order_relaxed) - heapBefore;
    const double inSdlCpu = static_cast<double>(sdl::fill.cpuNs - fillBefore.cpuNs) / 1e6;
    const double game = cpu - inSdlCpu;
    wallMs += wall;
    fillMs += static_cast<double>(sdl::fill.wallNs - fillBefore.wallNs) / 1e6;
    readBackMs += static_cast<double>(sdl::readBack.wallNs - readBefore.wallNs) / 1e6;
    gameCpuMs += game;
    worstGameCpuMs = std::max(worstGameCpuMs, game);
    ++frames;
  }
  void Report(benchmark::State& state) const {
    state.SetLabel(Open().renderer);
    const double n = frames > 0 ? static_cast<double>(frames) : 1.0;
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / n;
    state.counters["frame_ms"] = wallMs / n;
    state.counters["sdl_fill_ms"] = fillMs / n;
    state.counters["read_back_ms"] = readBackMs / n;
    // The main thread's CPU time outside SDL's drawing: input, painter, scene, culling,
    // batching, the read-back's laying over. Read-backs count (their CPU time) here.
    state.counters["game_cpu_ms"] = gameCpuMs / n;
    state.counters["worst_game_cpu_ms"] = worstGameCpuMs;
  }
};

void BM_StrokeFrame(benchmark::State& state) {
  Workshop& w = Open();
  if (!w.ok) {
    state.SkipWithError("no paint station");
    return;
  }
  const int stamps = static_cast<int>(state.range(0));
  const Path p = PathFor(w, stamps, 0.08f);
  glm::vec2 at = p.left;
  w.painter->CheckAction(at, zk::InputPhase::Began);
  FrameSplit split;
  std::int64_t framesInStroke = 0;
  for (auto _ : state) {
    at.x += p.step;
    // A stroke lasts about a second; then a new one starts (not timed).
    if (at.x > p.right.x || framesInStroke >= 60) {
      state.PauseTiming();
      w.painter->CheckAction(at, zk::InputPhase::End);
      engine::Application::Step();
      engine::Application::Step();
      at = p.left;
      w.painter->CheckAction(at, zk::InputPhase::Began);
      framesInStroke = 0;
      state.ResumeTiming();
      continue;
    }
    split.Begin();
    w.painter->CheckAction(at, zk::InputPhase::Move);
    engine::Application::Step();
    split.End();
    ++framesInStroke;
  }
  w.painter->CheckAction(at, zk::InputPhase::End);
  engine::Application::Step();
  engine::Application::Step();
  split.Report(state);
  state.counters["stamps_per_frame"] = static_cast<double>(stamps);
}
BENCHMARK(BM_StrokeFrame)->Arg(0)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);

// Laying stamps down alone (the painter's side of a stamp: hit test, pooled stamp moved and
// tinted), 16 in one pointer move; the time reported is per stamp, on the main thread's clock.
void BM_StampLaid(benchmark::State& state) {
  Workshop& w = Open();
  if (!w.ok) {
    state.SkipWithError("no paint station");
    return;
  }
  const Path p = PathFor(w, 16, 0.08f);
  std::int64_t allocs = 0, moves = 0;
  for (auto _ : state) {
    w.painter->CheckAction(p.left, zk::InputPhase::Began);
    engine::Application::Step();
    const std::int64_t heapBefore = heap::count.load(std::memory_order_relaxed);
    const std::int64_t cpu = sdl::ThreadCpuNs();
    w.painter->CheckAction(p.left + glm::vec2(p.step, 0.0f), zk::InputPhase::Move);
    const double seconds = static_cast<double>(sdl::ThreadCpuNs() - cpu) / 1e9;
    allocs += heap::count.load(std::memory_order_relaxed) - heapBefore;
    ++moves;
    state.SetIterationTime(seconds / 16.0);
    w.painter->CheckAction(p.left + glm::vec2(p.step, 0.0f), zk::InputPhase::End);
    engine::Application::Step();
    engine::Application::Step();
  }
  state.counters["allocs_per_move"] =
      moves > 0 ? static_cast<double>(allocs) / static_cast<double>(moves) : 0;
}
BENCHMARK(BM_StampLaid)->UseManualTime()->Iterations(40)->Unit(benchmark::kMicrosecond);

// The same frame with the pointer still: what the workshop costs without new stamps.
void BM_IdleFrame(benchmark::State& state) {
  Workshop& w = Open();
  if (!w.ok) {
    state.SkipWithError("no paint station");
    return;
  }
  FrameSplit split;
  for (auto _ : state) {
    split.Begin();
    engine::Application::Step();
    split.End();
  }
  split.Report(state);
}
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMillisecond);

// The end of a stroke of 30 frames of 4 stamps: the release and the frames until the stroke is
// in the paint job (timed), the stroke itself not.
void BM_StrokeEnd(benchmark::State& state) {
  Workshop& w = Open();
  if (!w.ok) {
    state.SkipWithError("no paint station");
    return;
  }
  const Path p = PathFor(w, 4, 0.08f);
  FrameSplit split;
  for (auto _ : state) {
    state.PauseTiming();
    glm::vec2 at = p.left;
    w.painter->CheckAction(at, zk::InputPhase::Began);
    for (int i = 0; i < 30; ++i) {
      at.x += p.step;
      w.painter->CheckAction(at, zk::InputPhase::Move);
    }
    engine::Application::Step();
    state.ResumeTiming();
    split.Begin();
    w.painter->CheckAction(at, zk::InputPhase::End);
    engine::Application::Step();
    while (w.painter->StampCount() > 0) engine::Application::Step();
    split.End();
  }
  split.Report(state);
}
BENCHMARK(BM_StrokeEnd)->Unit(benchmark::kMillisecond);

void BM_PaintJobEncode(benchmark::State& state) {
  Workshop& w = Open();
  if (!w.ok || !w.painter->CurrentPainting()) {
    state.SkipWithError("no paint job");
    return;
  }
  const engine::Texture2D& job = *w.painter->CurrentPainting();
  std::size_t bytes = 0;
  for (auto _ : state) bytes = zk::PaintJobCodec::Encode(job).size();
  state.counters["base64_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_PaintJobEncode)->Unit(benchmark::kMillisecond);

void BM_SavePaintedVehicle(benchmark::State& state) {
  Workshop& w = Open();
  if (!w.ok || !w.painter->CurrentPainting()) {
    state.SkipWithError("no paint job");
    return;
  }
  w.slot->SetPaintedTexture(w.painter->CurrentPainting());
  for (auto _ : state) {
    w.slot->RefreshDNA();
    zk::DataManager::Instance()->Save();
  }
}
BENCHMARK(BM_SavePaintedVehicle)->Unit(benchmark::kMillisecond);

void BM_RawSpngEncode(benchmark::State& state) {
  Workshop& w = Open();
  if (!w.ok || !w.painter->CurrentPainting()) {
    state.SkipWithError("no paint job");
    return;
  }
  const engine::Texture2D& job = *w.painter->CurrentPainting();
  std::size_t bytes = 0;
  for (auto _ : state) {
    spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
    spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
    spng_ihdr ihdr{};
    ihdr.width = static_cast<std::uint32_t>(job.width());
    ihdr.height = static_cast<std::uint32_t>(job.height());
    ihdr.bit_depth = 8;
    ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    spng_set_ihdr(ctx, &ihdr);
    spng_encode_image(ctx, job.data(), job.pitch() * static_cast<std::size_t>(job.height()),
                      SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
    std::size_t len = 0;
    int err = 0;
    void* out = spng_get_png_buffer(ctx, &len, &err);
    bytes = len;
    free(out);
    spng_ctx_free(ctx);
  }
  state.counters["png_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_RawSpngEncode)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // The workshop goes before the statics it uses.
  if (Open().painter != nullptr || Open().slot != nullptr) engine::Application::Shutdown();
  return 0;
}
