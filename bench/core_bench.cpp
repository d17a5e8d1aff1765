// Frame-loop dispatch cost: many active components and running routines, no rendering.
#include <benchmark/benchmark.h>

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"

namespace {

struct Spinner : engine::Component {
  float angle = 0;
  void Update() override { angle += engine::Time::deltaTime(); }
  void FixedUpdate() override { angle -= 0.001f; }
};

// Never finishes: it adds one each time it is resumed, so the counter must outlive it.
engine::Routine Ticker(int* counter) {
  for (;;) {
    ++*counter;
    co_await engine::NextFrame{};
  }
}

// Range 0 is the number of components, range 1 the number of routines. Routines need at least 10
// components, because the modulo below divides by the size of the list.
void BM_FrameLoop(benchmark::State& state) {
  const int components = static_cast<int>(state.range(0));
  const int routines = static_cast<int>(state.range(1));
  engine::ApplicationOptions options;
  options.frameTime = 1.0f / 60.0f;
  options.fixedDeltaTime = 1.0f / 60.0f;
  engine::Application::Init(options);
  int ticks = 0;
  std::vector<Spinner*> all;
  // Ten spinners share an object, so 10000 components make 1000 objects.
  for (int i = 0; i < components / 10; ++i) {
    auto* go = engine::GameObject::Create("obj");
    for (int k = 0; k < 10; ++k) all.push_back(go->AddComponent<Spinner>());
  }
  // Routines go to the spinners in order: 1000 of them land on the first 100 objects.
  for (int i = 0; i < routines; ++i)
    all[static_cast<size_t>(i) % all.size()]->StartCoroutine(Ticker(&ticks));
  // One step outside the timed loop keeps first-frame work out of the result.
  engine::Application::Step();
  for (auto _ : state) engine::Application::Step();
  benchmark::DoNotOptimize(ticks);
  state.counters["components"] = components;
  state.counters["routines"] = routines;
  // Comes before ticks goes out of scope, since the routines hold its address.
  engine::Application::Shutdown();
}

BENCHMARK(BM_FrameLoop)->Args({10000, 1000})->Args({1000, 100})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
