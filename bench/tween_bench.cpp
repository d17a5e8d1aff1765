// Cost of running many tweens per frame (menus run dozens; a results screen a few hundred).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

namespace {

void BM_TweenTick(benchmark::State& state) {
  engine::ApplicationOptions options;
  engine::Application::Init(options);
  const int n = static_cast<int>(state.range(0));
  std::vector<engine::Transform*> targets;
  for (int i = 0; i < n; ++i) {
    auto* t = engine::GameObject::Create("t")->transform();
    targets.push_back(t);
    // Endless yoyo loops keep every tween alive for the whole measurement, so each Tick handles
    // the same n tweens instead of a shrinking set.
    engine::Tweens::LocalMoveX(t, 10.0f, 1.0f).SetLoops(-1, engine::LoopType::Yoyo);
  }
  auto* manager = engine::TweenManager::Instance();
  for (auto _ : state) manager->Tick(0.02f, 0.02f);
  // Counts one item per tween per tick, so the reported rate can be compared between the 100, 1000
  // and 10000 runs.
  state.SetItemsProcessed(state.iterations() * n);
  engine::Application::Shutdown();
}
BENCHMARK(BM_TweenTick)->Arg(100)->Arg(1000)->Arg(10000);

void BM_SequenceBuildAndRun(benchmark::State& state) {
  engine::ApplicationOptions options;
  engine::Application::Init(options);
  auto* t = engine::GameObject::Create("t")->transform();
  auto* manager = engine::TweenManager::Instance();
  for (auto _ : state) {
    auto s = engine::Tweens::CreateSequence(t);
    s.Append(engine::Tweens::Scale(t, 1.2f, 0.2f))
        .Append(engine::Tweens::Scale(t, 0.0f, 0.1f))
        .AppendCallback([] {});
    // The two scales last 0.2 s and 0.1 s, and 16 ticks of 0.02 s cover 0.32 s. The sequence thus
    // gets past its callback before the next iteration builds another.
    for (int i = 0; i < 16; ++i) manager->Tick(0.02f, 0.02f);
  }
  engine::Application::Shutdown();
}
BENCHMARK(BM_SequenceBuildAndRun);

}  // namespace

BENCHMARK_MAIN();
