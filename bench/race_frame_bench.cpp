// A whole race drawn in a real window (run it under xvfb-run, pinned with taskset to see a
// small device), one 60 Hz frame after another from the green light to the player's finish:
// frame time mean and p99, process CPU time per frame, draw calls, triangles and heap allocations
// per frame, and the resident memory 5 s into the race. A window that does not fit 90 % of the
// screen is shrunk: give xvfb a screen larger than the window (see "drawn_w"/"drawn_h").
// BM_RaceMemory stops at 5 s and says where the memory is (ZK_MEMORY_REPORT=1 lists every
// picture and sound held).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "bench/RaceSetup.h"
#include "bench/SdlCounters.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "tools/allochook/AllocationCounter.h"

namespace {

constexpr int kOpponents = 8;
// Frames of the race start that are left out of the steady-state allocation count.
constexpr float kWarmUp = 2.0f;

// CPU time of the whole process (the driver's drawing threads included), in ms: steadier than
// the wall clock on a busy machine.
double ProcessCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

double ResidentMb() {
  std::ifstream f("/proc/self/statm");
  long pages = 0, resident = 0;
  f >> pages >> resident;
  return static_cast<double>(resident) * 4096.0 / (1024.0 * 1024.0);
}

// A field of /proc/self/status in MB ("VmRSS", "RssAnon", "RssFile").
double StatusMb(const std::string& field) {
  std::ifstream f("/proc/self/status");
  std::string line;
  while (std::getline(f, line))
    if (line.compare(0, field.size() + 1, field + ":") == 0)
      return std::strtod(line.c_str() + field.size() + 1, nullptr) / 1024.0;
  return 0;
}

constexpr double kMb = 1024.0 * 1024.0;

void BM_RaceMemory(benchmark::State& state) {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == 0) {
    state.SkipWithError("needs a display (run under xvfb-run)");
    return;
  }
  unsetenv("SDL_VIDEODRIVER");
  const bool report = std::getenv("ZK_MEMORY_REPORT") != nullptr;
  for (auto _ : state) {
    engine::ApplicationOptions o = bench::RaceOptions(1.0f / 60.0f);
    o.headless = false;
    o.windowWidth = static_cast<int>(state.range(0));
    o.windowHeight = static_cast<int>(state.range(1));
    bench::Race race;
    if (!bench::StartRace(race, kOpponents, o) ||
        engine::RenderSystem::instance()->device().headless()) {
      state.SkipWithError("no windowed race");
      engine::Application::Shutdown();
      return;
    }
    // ZK_MEMORY_CROP=0 holds every picture whole on the GPU, ZK_MEMORY_FIT=0 at its full size
    // however small it is drawn (to compare); ZK_MEMORY_SHOT=file saves the screen at 5 s.
    if (const char* crop = std::getenv("ZK_MEMORY_CROP")) {
      engine::RenderSystem::instance()->device().SetCropping(std::string(crop) != "0");
      engine::RenderSystem::instance()->device().RecreateTextures();
    }
    if (const char* fit = std::getenv("ZK_MEMORY_FIT")) {
      engine::RenderSystem::instance()->device().SetDownsampling(std::string(fit) != "0");
      engine::RenderSystem::instance()->device().RecreateTextures();
    }
    const float start = engine::Time::time();
    // The most screen pixels one texel of each picture covered (main camera), for the report.
    std::map<std::string, float> drawnAt;
    while (engine::Time::time() - start < 5.0f) {
      engine::Application::Step();
      engine::Camera* cam = engine::Camera::main();
      if (!report || cam == nullptr) continue;
      const float perUnit = static_cast<float>(engine::Screen::height()) /
                            (2.0f * std::max(0.01f, cam->orthographicSize));
      for (auto* r : engine::FindObjectsOfType<engine::SpriteRenderer>()) {
        const engine::Sprite* sp = r->sprite();
        if (sp == nullptr || sp->texture() == nullptr) continue;
        const float px = perUnit * std::abs(r->transform()->lossyScale().y) / sp->pixelsPerUnit();
        float& best = drawnAt[sp->texture()->name()];
        best = std::max(best, px);
      }
    }
    engine::RenderDevice& device = engine::RenderSystem::instance()->device();
    if (const char* shot = std::getenv("ZK_MEMORY_SHOT")) device.SaveScreenshot(shot);
    const struct mallinfo2 heap = mallinfo2();
    std::size_t audio = 0;
    for (engine::AudioClip* clip : engine::AssetDatabase::GetAll<engine::AudioClip>())
      audio += clip->bytes();
    state.counters["rss_MB"] = StatusMb("VmRSS");
    state.counters["anon_MB"] = StatusMb("RssAnon");
    state.counters["file_MB"] = StatusMb("RssFile") + StatusMb("RssShmem");
    state.counters["heap_MB"] = static_cast<double>(heap.uordblks + heap.hblkhd) / kMb;
    state.counters["heapfree_MB"] = static_cast<double>(heap.fordblks) / kMb;
    state.counters["pixels_MB"] =
        static_cast<double>(engine::Texture2D::ResidentPixelBytes()) / kMb;
    state.counters["gpu_MB"] = static_cast<double>(device.textureBytes()) / kMb;
    state.counters["gpu_n"] = static_cast<double>(device.textureCount());
    state.counters["sound_MB"] = static_cast<double>(audio) / kMb;
    if (report) {
      for (const auto& t : engine::Texture2D::MemoryReport())
        if (t.bytes > 0 || t.width * t.height >= 256 * 256)
          std::fprintf(stderr, "picture %8.2f MB  %5dx%-5d %5.2f px/texel  %s\n",
                       static_cast<double>(t.bytes) / kMb, t.width, t.height,
                       static_cast<double>(drawnAt[t.name]), t.name.c_str());
      for (engine::AudioClip* clip : engine::AssetDatabase::GetAll<engine::AudioClip>())
        if (clip->bytes() > 0)
          std::fprintf(stderr, "sound   %8.2f MB  %s\n", static_cast<double>(clip->bytes()) / kMb,
                       clip->name().c_str());
      // Resident memory by mapping (file name, or [heap] / anonymous), largest first.
      std::ifstream maps("/proc/self/smaps");
      std::string line, name;
      std::map<std::string, double> byName;
      while (std::getline(maps, line)) {
        if (line.empty()) continue;
        if (std::isxdigit(static_cast<unsigned char>(line[0])) && line.find('-') < 17) {
          const auto slash = line.find_first_of("/[");
          name = slash == std::string::npos ? "(anonymous)" : line.substr(slash);
        } else if (line.compare(0, 4, "Rss:") == 0) {
          byName[name] += std::strtod(line.c_str() + 4, nullptr) / 1024.0;
        }
      }
      std::vector<std::pair<double, std::string>> sorted;
      for (auto& [n, mb] : byName) sorted.emplace_back(mb, n);
      std::sort(sorted.rbegin(), sorted.rend());
      for (std::size_t i = 0; i < std::min<std::size_t>(25, sorted.size()); ++i)
        std::fprintf(stderr, "mapping %8.2f MB  %s\n", sorted[i].first, sorted[i].second.c_str());
      // ZK_MEMORY_REPORT=exit: leave here, so a heap profiler's "leaked" list is what a race
      // holds 5 s in.
      if (std::string(std::getenv("ZK_MEMORY_REPORT")) == "exit") std::_Exit(0);
    }
    engine::Application::Shutdown();
  }
}
BENCHMARK(BM_RaceMemory)
    ->Args({1280, 720})
    ->Args({1920, 1080})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

void BM_WindowedRace(benchmark::State& state) {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == 0) {
    state.SkipWithError("needs a display (run under xvfb-run)");
    return;
  }
  unsetenv("SDL_VIDEODRIVER");
  std::vector<double> frames;
  double drawCalls = 0, triangles = 0, allocs = 0, rss = 0, cpu = 0;
  long steadyFrames = 0, allocFrames = 0;
  glm::ivec2 drawn{0, 0};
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
    drawn = engine::RenderSystem::instance()->device().screenSize();
    state.ResumeTiming();
    const float start = engine::Time::time();
    const double cpuStart = ProcessCpuMs();
    std::optional<allochook::Trace> trace;
    while (!race.info->RaceHasEnded() && race.info->RaceTime() < 300.0f) {
      const bench::SdlCounts before = bench::g_sdl;
      const std::uint64_t allocBefore = allochook::Count();
      const auto t0 = std::chrono::steady_clock::now();
      engine::Application::Step();
      const auto t1 = std::chrono::steady_clock::now();
      const std::uint64_t a = allochook::Count() - allocBefore;
      frames.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
      drawCalls += static_cast<double>(bench::g_sdl.drawCalls - before.drawCalls);
      triangles += static_cast<double>(bench::g_sdl.triangles - before.triangles);
      if (engine::Time::time() - start > kWarmUp) {
        ++steadyFrames;
        allocs += static_cast<double>(a);
        if (a > 0) ++allocFrames;
        // ZK_ALLOC_TRACE=1: where the steady frames allocate, printed at the end of the race.
        if (!trace && std::getenv("ZK_ALLOC_TRACE") != nullptr) trace.emplace();
      }
      if (rss == 0 && engine::Time::time() - start >= 5.0f) rss = ResidentMb();
    }
    if (trace) {
      trace->Stop();
      std::fprintf(stderr, "%s", trace->Report(25, 8).c_str());
      trace.reset();
    }
    cpu += ProcessCpuMs() - cpuStart;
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
  state.counters["cpu_ms"] = cpu / n;
  state.counters["drawcalls"] = drawCalls / n;
  state.counters["triangles"] = triangles / n;
  state.counters["allocs"] = allocs / static_cast<double>(std::max(1L, steadyFrames));
  state.counters["alloc_frames"] =
      static_cast<double>(allocFrames) / static_cast<double>(std::max(1L, steadyFrames));
  state.counters["rss5s_MB"] = rss;
  state.counters["drawn_w"] = drawn.x;
  state.counters["drawn_h"] = drawn.y;
}
BENCHMARK(BM_WindowedRace)
    ->Args({1280, 720})
    ->Args({1920, 1080})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
