// A whole race drawn in a real window (run it under xvfb-run, pinned with taskset to see a
// small device), one 60 Hz frame after another from the green light to the player's finish:
// frame time mean and p99, draw calls, triangles and heap allocations per frame, and the
// resident memory 5 s into the race.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench/RaceSetup.h"
#include "bench/SdlCounters.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"

namespace {

constexpr int kOpponents = 8;
// Frames of the race start that are left out of the steady-state allocation count.
constexpr float kWarmUp = 2.0f;

double ResidentMb() {
  std::ifstream f("/proc/self/statm");
  long pages = 0, resident = 0;
  f >> pages >> resident;
  return static_cast<double>(resident) * 4096.0 / (1024.0 * 1024.0);
}

void BM_WindowedRace(benchmark::State& state) {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == 0) {
    state.SkipWithError("needs a display (run under xvfb-run)");
    return;
  }
  unsetenv("SDL_VIDEODRIVER");
  std::vector<double> frames;
  double drawCalls = 0, triangles = 0, allocs = 0, rss = 0;
  long steadyFrames = 0, allocFrames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    engine::ApplicationOptions o = bench::RaceOptions(1.0f / 60.0f);
    o.headless = false;
    o.windowWidth = static_cast<int>(state.range(0));
    o.windowHeight = static_cast<int>(state.range(1));
    bench::Race race;
    if (!bench::StartRace(race, kOpponents, o)) {
      state.SkipWithError("the race did not start");
      engine::Application::Shutdown();
      return;
    }
    if (engine::RenderSystem::instance()->device().headless()) {
      state.SkipWithError("no window could be opened");
      engine::Application::Shutdown();
      return;
    }
    state.SetLabel(engine::RenderSystem::instance()->device().rendererName());
    state.ResumeTiming();
    const float start = engine::Time::time();
    while (!race.info->RaceHasEnded() && race.info->RaceTime() < 300.0f) {
      const bench::SdlCounts before = bench::g_sdl;
      const std::uint64_t allocBefore = bench::g_allocations.load();
      const auto t0 = std::chrono::steady_clock::now();
      engine::Application::Step();
      const auto t1 = std::chrono::steady_clock::now();
      const std::uint64_t a = bench::g_allocations.load() - allocBefore;
      frames.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
      drawCalls += static_cast<double>(bench::g_sdl.drawCalls - before.drawCalls);
      triangles += static_cast<double>(bench::g_sdl.triangles - before.triangles);
      if (engine::Time::time() - start > kWarmUp) {
        ++steadyFrames;
        allocs += static_cast<double>(a);
        if (a > 0) ++allocFrames;
      }
      if (rss == 0 && engine::Time::time() - start >= 5.0f) rss = ResidentMb();
    }
    state.PauseTiming();
    engine::Application::Shutdown();
    state.ResumeTiming();
  }
  std::vector<double> sorted = frames;
  std::sort(sorted.begin(), sorted.end());
  double sum = 0;
  for (double f : frames) sum += f;
  const double n = static_cast<double>(std::max<std::size_t>(1, frames.size()));
  state.counters["frames"] = n / static_cast<double>(state.iterations());
  state.counters["mean_ms"] = sum / n;
  state.counters["p99_ms"] = sorted.empty() ? 0 : sorted[sorted.size() * 99 / 100];
  state.counters["drawcalls"] = drawCalls / n;
  state.counters["triangles"] = triangles / n;
  state.counters["allocs"] = allocs / static_cast<double>(std::max(1L, steadyFrames));
  state.counters["alloc_frames"] =
      static_cast<double>(allocFrames) / static_cast<double>(std::max(1L, steadyFrames));
  state.counters["rss5s_MB"] = rss;
}
BENCHMARK(BM_WindowedRace)
    ->Args({1280, 720})
    ->Args({1920, 1080})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
