// Whole races (the player on the autopilot and three or eight opponents), headless and drawn
// never, from the green light to the player crossing the line: how many simulated seconds pass
// per real second. And the physics solver's share of it: the same bodies in the same states,
// stepped by Box2D alone.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include <box2d/box2d.h>

#include "bench/RaceSetup.h"
#include "engine/physics2d/PhysicsWorld2D.h"

namespace {

// One frame per physics step, as a 50 Hz display would run it.
constexpr float kFrame = 0.02f;

struct Counts {
  int fixedSteps = 0;
  long substeps = 0;
};

// One frame; returns the substeps of its fixed step (0 when none ran).
int Frame(Counts& c) {
  const float before = engine::Time::fixedTime();
  engine::Application::Step();
  const int steps = static_cast<int>(
      std::lround((engine::Time::fixedTime() - before) / engine::Time::fixedDeltaTime()));
  c.fixedSteps += steps;
  const int n = steps > 0 ? engine::PhysicsWorld2D::Instance()->lastSubsteps() : 0;
  c.substeps += steps * n;
  return n;
}

void BM_Race(benchmark::State& state) {
  const int opponents = static_cast<int>(state.range(0)) - 1;
  double simulated = 0, substepsPerStep = 0, raceSeconds = 0, solverSeconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    bench::Race race;
    Counts counts;
    if (!bench::StartRace(race, opponents, bench::RaceOptions(kFrame))) {
      state.SkipWithError("the race did not start");
      engine::Application::Shutdown();
      return;
    }
    const float start = engine::Time::time();
    auto* world = engine::PhysicsWorld2D::Instance();
    world->SetSolverTiming(true);
    const double solverBefore = world->solverSeconds();
    const auto wallStart = std::chrono::steady_clock::now();
    state.ResumeTiming();
    while (!race.info->RaceHasEnded() && race.info->RaceTime() < 300.0f) Frame(counts);
    state.PauseTiming();
    raceSeconds +=
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    solverSeconds += world->solverSeconds() - solverBefore;
    simulated += engine::Time::time() - start;
    substepsPerStep = static_cast<double>(counts.substeps) / std::max(1, counts.fixedSteps);
    engine::Application::Shutdown();
    state.ResumeTiming();
  }
  state.counters["sim_s"] = simulated / static_cast<double>(state.iterations());
  state.counters["x_realtime"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
  state.counters["substeps"] = substepsPerStep;
  // The share of the race's own time spent inside the solver's steps.
  state.counters["solver_share"] = raceSeconds > 0 ? solverSeconds / raceSeconds : 0.0;
}
BENCHMARK(BM_Race)->ArgName("racers")->Arg(4)->Arg(9)->Unit(benchmark::kMillisecond)->Iterations(3);

struct BodyState {
  b2Body* body;
  b2Vec2 position;
  float angle;
  b2Vec2 velocity;
  float spin;
  bool awake;
};

// Box2D alone on the nine-racer race's own world, 20 s after the green light: the bodies are
// put back in the states they had then and stepped through the next second of the race (50
// fixed steps, each with the substeps the race used for it). Time per iteration is the
// solver's cost of one simulated second, to set against BM_Race/racers:9's 1000 / x_realtime ms.
void BM_Race9RawBox2D(benchmark::State& state) {
  bench::Race race;
  Counts counts;
  if (!bench::StartRace(race, 8, bench::RaceOptions(kFrame))) {
    state.SkipWithError("the race did not start");
    engine::Application::Shutdown();
    return;
  }
  while (race.info->RaceTime() < 20.0f) Frame(counts);
  b2World& world = engine::PhysicsWorld2D::Instance()->world();
  std::vector<BodyState> saved;
  int bodies = 0, moving = 0;
  for (b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
    ++bodies;
    if (b->GetType() == b2_staticBody) continue;
    if (b->IsAwake() && b->IsEnabled()) ++moving;
    saved.push_back({b, b->GetPosition(), b->GetAngle(), b->GetLinearVelocity(),
                     b->GetAngularVelocity(), b->IsAwake()});
  }
  constexpr int kSteps = 50;
  std::vector<int> substeps;
  while (static_cast<int>(substeps.size()) < kSteps)
    if (const int n = Frame(counts); n > 0) substeps.push_back(n);
  double total = 0;
  for (int n : substeps) total += n;
  for (auto _ : state) {
    for (const BodyState& s : saved) {
      s.body->SetTransform(s.position, s.angle);
      s.body->SetLinearVelocity(s.velocity);
      s.body->SetAngularVelocity(s.spin);
      s.body->SetAwake(s.awake);
    }
    for (int n : substeps) {
      const float h = kFrame / static_cast<float>(n);
      for (int i = 0; i < n; ++i) world.Step(h, 8, 3);
      world.ClearForces();
    }
  }
  state.counters["bodies"] = bodies;
  state.counters["awake_dynamic"] = moving;
  state.counters["contacts"] = world.GetContactCount();
  state.counters["substeps"] = total / kSteps;
  engine::Application::Shutdown();
}
BENCHMARK(BM_Race9RawBox2D)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
