// The painter at the paint job's real size (512 x 256, the buggy's body) in the real workshop:
// one stroke frame with 1, 4 or 16 new stamps (the game's whole frame drawn, 1280x720 software
// renderer) and the heap allocations it makes; the end of a stroke (the live drawing read back
// and laid into the paint job); and the paint job encoded for the save (PNG and Base64) and the
// whole profile saved, against a raw libspng encode of the same pixels at its default settings.
//
//   build/release/bench/painter_bench --benchmark_min_time=0.5
#include <benchmark/benchmark.h>
#include <spng.h>
#include <stdlib.h>

#include <atomic>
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

namespace {

struct Workshop {
  zk::Painter* painter = nullptr;
  zk::Vehicle* vehicle = nullptr;
  zk::VehicleData* slot = nullptr;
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
  if (!engine::Application::Init(o)) return w;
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
  std::int64_t allocs = 0, frames = 0, framesInStroke = 0;
  for (auto _ : state) {
    at.x += p.step;
    // A stroke lasts about a second; then a new one starts (not timed).
    if (at.x > p.right.x || framesInStroke >= 60) {
      state.PauseTiming();
      w.painter->CheckAction(at, zk::InputPhase::End);
      at = p.left;
      w.painter->CheckAction(at, zk::InputPhase::Began);
      framesInStroke = 0;
      state.ResumeTiming();
      continue;
    }
    const std::int64_t before = heap::count.load(std::memory_order_relaxed);
    w.painter->CheckAction(at, zk::InputPhase::Move);
    engine::Application::Step();
    allocs += heap::count.load(std::memory_order_relaxed) - before;
    ++frames;
    ++framesInStroke;
  }
  w.painter->CheckAction(at, zk::InputPhase::End);
  state.counters["allocs_per_frame"] = benchmark::Counter(
      frames > 0 ? static_cast<double>(allocs) / static_cast<double>(frames) : 0);
  state.counters["stamps_per_frame"] = static_cast<double>(stamps);
}
BENCHMARK(BM_StrokeFrame)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);

// The same frame with the pointer still: what the workshop costs without new stamps.
void BM_IdleFrame(benchmark::State& state) {
  Workshop& w = Open();
  if (!w.ok) {
    state.SkipWithError("no paint station");
    return;
  }
  std::int64_t allocs = 0, frames = 0;
  for (auto _ : state) {
    const std::int64_t before = heap::count.load(std::memory_order_relaxed);
    engine::Application::Step();
    allocs += heap::count.load(std::memory_order_relaxed) - before;
    ++frames;
  }
  state.counters["allocs_per_frame"] = benchmark::Counter(
      frames > 0 ? static_cast<double>(allocs) / static_cast<double>(frames) : 0);
}
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMillisecond);

void BM_StrokeEnd(benchmark::State& state) {
  Workshop& w = Open();
  if (!w.ok) {
    state.SkipWithError("no paint station");
    return;
  }
  const Path p = PathFor(w, 4, 0.08f);
  for (auto _ : state) {
    state.PauseTiming();
    glm::vec2 at = p.left;
    w.painter->CheckAction(at, zk::InputPhase::Began);
    for (int i = 0; i < 30; ++i) {
      at.x += p.step;
      w.painter->CheckAction(at, zk::InputPhase::Move);
    }
    state.ResumeTiming();
    w.painter->CheckAction(at, zk::InputPhase::End);
  }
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
