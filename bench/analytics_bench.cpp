// Analytics benchmark: what one report costs the frame, and what the sending worker pays per
// record when the queue file is full (offline for long). Goal: a report costs the main thread
// well under 0.05 ms (a frame is 16.7 ms and a busy screen sends a few); a record into a full
// queue of 2000 costs the worker under 1 ms on average.
//
//   build/release/bench/analytics_bench
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <string>

#include "engine/core/Application.h"
#include "engine/platform/QueuedAnalyticsService.h"
#include "engine/platform/RecordQueue.h"
#include "game/services/AnalyticsManager.h"

namespace {

std::filesystem::path Scratch(const char* name) {
  auto dir = std::filesystem::temp_directory_path() /
             ("zk-analytics-bench-" + std::to_string(::getpid()) + "-" + name);
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// The game's call, through the manager and the adapter, handed to the worker.
void BM_ReportOnTheMainThread(benchmark::State& state) {
  const auto dir = Scratch("report");
  engine::ApplicationOptions options;
  options.headless = true;
  options.dataDir = dir.string();
  engine::Application::Init(options);
  zk::AnalyticsManager* manager = zk::AnalyticsManager::Instance();
  manager->UpdateCurrentScene("garage", "garage");
  for (auto _ : state) manager->TrackInteraction("garage shop button click");
  engine::Application::Shutdown();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ReportOnTheMainThread)->Unit(benchmark::kMicrosecond);

// The worker's side once the queue is full: each new record pushes old ones out.
void BM_PushIntoAFullQueue(benchmark::State& state) {
  const auto dir = Scratch("full");
  engine::RecordQueue queue(dir / "queue.jsonl", 2000, 512 * 1024);
  engine::AnalyticsData data;
  for (const char* k : {"interaction", "section", "pagename", "appname", "gametitle", "version",
                        "language", "region", "sdkversion"})
    data.Set(k, "some value of a usual length");
  const std::string line = engine::QueuedAnalyticsService::FormatRecord(
      "000000000000/000000000000/launch-000000000000", "00112233445566778899aabbccddeeff", 1,
      1700000000, "action", "general interaction", data);
  for (int i = 0; i < 2000; ++i) queue.Push(line);
  for (auto _ : state) queue.Push(line);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PushIntoAFullQueue)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
