// Nine wheel-jointed cars driving over a 2 000-vertex chain for 60 simulated seconds, once
// through the engine (components, transforms, contact bookkeeping) and once as hand-written
// solver code of the same scene with the same substeps and ground probes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include <box2d/box2d.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/physics2d/ChainCollider2D.h"
#include "engine/physics2d/PhysicsWorld2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/physics2d/demo/DemoCar.h"
#include "engine/spline/SplineShape.h"

namespace {

constexpr int kCars = 9;
constexpr float kStep = 0.02f;
// 60 / 0.02 gives 3000 fixed steps. The cast truncates, so a kStep that does not divide 60
// simulates a little less than the 60 s that both x_realtime counters assume.
constexpr int kSteps = static_cast<int>(60.0f / kStep);
constexpr int kControlPoints = 126;  // x 16 samples = 2 001 chain vertices

void StartEngine() {
  engine::ApplicationOptions o;
  o.headless = true;
  o.fixedDeltaTime = kStep;
  o.frameTime = kStep;
  engine::Application::Init(o);
}

// Steps the cars and the world by hand instead of through Application::Step, so only the cars'
// FixedUpdate and the physics step are timed. The engine is started and shut down in each
// iteration, so every run begins from the same scene.
void BM_Engine(benchmark::State& state) {
  std::size_t vertices = 0;
  for (auto _ : state) {
    state.PauseTiming();
    StartEngine();
    auto* track = engine::DemoCar::BuildTrack(kControlPoints, 12.0f, 7, 16);
    std::vector<engine::DemoCar*> cars;
    for (int i = 0; i < kCars; ++i)
      cars.push_back(engine::DemoCar::Build({6.0f + 10.0f * i, 3.0f}));
    auto* world = engine::PhysicsWorld2D::Instance();
    world->Flush();
    vertices = track->GetComponent<engine::ChainCollider2D>()->cleanedPoints().size();
    state.ResumeTiming();
    for (int s = 0; s < kSteps; ++s) {
      for (auto* car : cars) car->FixedUpdate();
      world->Simulate(kStep);
    }
    state.PauseTiming();
    benchmark::DoNotOptimize(cars[0]->body->position());
    engine::Application::Shutdown();
    // The next iteration begins with PauseTiming, which needs a running timer.
    state.ResumeTiming();
  }
  state.counters["chain_vertices"] = static_cast<double>(vertices);
  state.counters["x_realtime"] = benchmark::Counter(60.0 * static_cast<double>(state.iterations()),
                                                    benchmark::Counter::kIsRate);
}

// The same scene written directly against the solver.
struct RawScene {
  std::unique_ptr<b2World> world;
  struct Car {
    b2Body* body;
    b2Body* wheels[2];
  };
  std::vector<Car> cars;
  b2Body* ground = nullptr;

  explicit RawScene(const std::vector<glm::vec2>& chain) {
    world = std::make_unique<b2World>(b2Vec2(0, -9.81f));
    // Step applies forces once per fixed step but may split it into several solver steps. With
    // automatic clearing they would act in the first substep only: a quarter of the push at 4
    // substeps.
    world->SetAutoClearForces(false);
    b2BodyDef gd;
    ground = world->CreateBody(&gd);
    std::vector<b2Vec2> v;
    for (auto& p : chain) v.emplace_back(p.x, p.y);
    b2ChainShape cs;
    const std::size_t n = v.size();
    // The ghost vertices before and after the chain continue its end segments in a straight line:
    // ends at (0,0) and (1,0) give (-1,0). This needs at least two points.
    cs.CreateChain(v.data(), static_cast<int32>(n), v[0] + (v[0] - v[1]),
                   v[n - 1] + (v[n - 1] - v[n - 2]));
    b2FixtureDef fd;
    fd.shape = &cs;
    fd.friction = 0.4f;
    ground->CreateFixture(&fd);
    for (int i = 0; i < kCars; ++i) {
      const float x = 6.0f + 10.0f * i, y = 3.0f + 1.4f;
      b2BodyDef bd;
      bd.type = b2_dynamicBody;
      bd.position.Set(x, y);
      bd.angularDamping = 0.05f;
      Car car;
      car.body = world->CreateBody(&bd);
      b2PolygonShape box;
      box.SetAsBox(2.0f, 0.5f);
      b2FixtureDef bf;
      bf.shape = &box;
      bf.density = 1.0f;
      bf.friction = 0.4f;
      car.body->CreateFixture(&bf);
      // Must follow CreateFixture, which recomputes the mass from the density and would overwrite
      // this one.
      SetMass(car.body, 10.0f);
      for (int k = 0; k < 2; ++k) {
        b2BodyDef wd = bd;
        // Wheel centres at 4.4 - 0.8 = 3.6 with radius 0.6 put the wheels' lowest points at 3.0.
        // Wheels and chassis overlap, which works because jointed bodies do not collide by
        // default.
        wd.position.Set(x + (k == 0 ? 1.4f : -1.4f), y - 0.8f);
        b2Body* w = world->CreateBody(&wd);
        b2CircleShape c;
        c.m_radius = 0.6f;
        b2FixtureDef wf;
        wf.shape = &c;
        wf.density = 1.0f;
        wf.friction = 0.4f;
        w->CreateFixture(&wf);
        SetMass(w, 1.0f);
        b2WheelJointDef jd;
        jd.Initialize(car.body, w, w->GetPosition(), b2Vec2(0, 1));
        // Turns 4 Hz and a damping ratio of 0.7 into spring constants using both bodies' masses,
        // so it has to come after both SetMass calls.
        b2LinearStiffness(jd.stiffness, jd.damping, 4.0f, 0.7f, car.body, w);
        world->CreateJoint(&jd);
        car.wheels[k] = w;
      }
      cars.push_back(car);
    }
  }

  // Box2D gives and takes the inertia about the body's origin, so it is moved to the centre of
  // mass, scaled with the mass and moved back. The 4 x 1 chassis at density 1 weighs 4, so a mass
  // of 10 scales it by 2.5. The body must already have mass, or the scale divides by zero.
  static void SetMass(b2Body* b, float mass) {
    b2MassData md;
    b->GetMassData(&md);
    const float c2 = b2Dot(md.center, md.center);
    const float scale = mass / md.mass;
    md.I = (md.I - md.mass * c2) * scale + mass * c2;
    md.mass = mass;
    b->SetMassData(&md);
  }

  struct Closest : b2RayCastCallback {
    b2Vec2 point{0, 0};
    float fraction = -1.0f;
    float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2&, float fr) override {
      // -1 skips this fixture and lets the ray go on, so cars never count as ground. Returning the
      // fraction below cuts the ray at this hit, which leaves the nearest one at the end.
      if (f->GetBody()->GetType() != b2_staticBody) return -1.0f;
      point = p;
      fraction = fr;
      return fr;
    }
  };

  // Casts down twice: a very long ray finds the ground, then one ending 1 below that hit measures
  // it again. Near 1e5 a float moves in steps of about 0.008, too coarse for the hit point. Ground
  // 2 below gives a second ray of length 3 and a fraction of about 0.667.
  bool Probe(b2Vec2 from, b2Vec2& hit, float& dist) {
    for (float len : {1.0e5f, -1.0f}) {
      if (len < 0) len = dist + 1.0f;
      Closest cb;
      world->RayCast(&cb, from, from + b2Vec2(0, -len));
      if (cb.fraction < 0) return false;
      hit = cb.point;
      dist = cb.fraction * len;
    }
    return true;
  }

  void Step() {
    for (Car& car : cars) {
      const b2Vec2 p = car.body->GetPosition();
      b2Vec2 rear, front;
      float dr = 0, df = 0;
      const bool hitRear = Probe(p + b2Vec2(-1, 0), rear, dr);
      const bool hitFront = Probe(p + b2Vec2(1, 0), front, df);
      b2Vec2 dir(1, 0);
      float slope = 0.0f;
      if (hitRear && hitFront) {
        dir = front - rear;
        if (dir.Normalize() < 1e-5f) dir.Set(1, 0);
        slope = std::atan2(dir.y, dir.x) * engine::Mathf::Rad2Deg;
      }
      const float rot = car.body->GetAngle() * engine::Mathf::Rad2Deg;
      const float spin = car.body->GetAngularVelocity() * engine::Mathf::Rad2Deg;
      // A spring towards the ground's slope, damped by the spin: 10 degrees off without spin gives
      // a torque of 200. It also acts in the air, where a missed probe leaves the slope at 0 and
      // levels the car.
      car.body->ApplyTorque(20.0f * engine::Mathf::DeltaAngle(rot, slope) - 2.0f * spin, true);
      if (!hitRear || !hitFront || std::fmin(dr, df) > 2.5f) continue;
      if (car.body->GetLinearVelocity().Length() < 25.0f)
        car.body->ApplyForceToCenter(400.0f * dir, true);
    }
    // Without the small subtraction, rounding just above 1 would give two substeps.
    int n = static_cast<int>(std::ceil(kStep / 0.02f - 1e-4f));
    for (b2Body* b = world->GetBodyList(); b; b = b->GetNext()) {
      if (b->GetType() == b2_staticBody || !b->IsAwake()) continue;
      // Keeps each substep's movement under 75 % of the limit at which Box2D cuts velocities. With
      // the stock limit of 2, a speed of 90 moves 1.8 per step, over 1.5, so it takes 2 substeps.
      n = std::max(n, static_cast<int>(std::ceil(b->GetLinearVelocity().Length() * kStep /
                                                 (0.75f * b2_maxTranslation))));
      n = std::max(n, static_cast<int>(std::ceil(std::fabs(b->GetAngularVelocity()) * kStep /
                                                 (0.75f * b2_maxRotation))));
    }
    n = std::min(n, 16);
    for (int i = 0; i < n; ++i) world->Step(kStep / n, 8, 3);
    world->ClearForces();
  }
};

void BM_RawSolver(benchmark::State& state) {
  // The same cleaned ground as the engine run.
  StartEngine();
  auto* track = engine::DemoCar::BuildTrack(kControlPoints, 12.0f, 7, 16);
  engine::PhysicsWorld2D::Instance()->Flush();
  // Copied, because the collider goes with the engine on the next line.
  std::vector<glm::vec2> chain = track->GetComponent<engine::ChainCollider2D>()->cleanedPoints();
  engine::Application::Shutdown();
  for (auto _ : state) {
    state.PauseTiming();
    RawScene scene(chain);
    state.ResumeTiming();
    for (int s = 0; s < kSteps; ++s) scene.Step();
    benchmark::DoNotOptimize(scene.cars[0].body->GetPosition());
  }
  state.counters["chain_vertices"] = static_cast<double>(chain.size());
  state.counters["x_realtime"] = benchmark::Counter(60.0 * static_cast<double>(state.iterations()),
                                                    benchmark::Counter::kIsRate);
}

BENCHMARK(BM_Engine)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RawSolver)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
