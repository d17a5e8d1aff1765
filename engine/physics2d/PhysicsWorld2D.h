#pragma once

// Internal to engine/physics2d: the solver's world and the bookkeeping around it. Game code
// uses Physics2D and the components.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include <box2d/box2d.h>

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/physics2d/Collision2D.h"
#include "engine/physics2d/Physics2DSettings.h"

namespace engine {

struct ApplicationOptions;
class Collider2D;
class Rigidbody2D;
class WheelJoint2D;

// One per running application: steps the solver after each FixedUpdate pass, keeps bodies and
// objects in step, and delivers contact callbacks once the step is done.
class PhysicsWorld2D final : public EngineSystem,
                             private b2ContactListener,
                             private b2ContactFilter {
 public:
  explicit PhysicsWorld2D(const ApplicationOptions& options);
  ~PhysicsWorld2D() override;
  static PhysicsWorld2D* Instance();

  void BeginFrame() override { RestoreDrawnPoses(); }
  void AfterFixedUpdate(float dt) override { Simulate(dt); }
  void BeforeUpdate() override { ApplyDrawnPoses(); }
  void Simulate(float dt);
  // Builds what changed since the last step (new colliders, joints, bodies).
  void Flush();
  // Moves bodies to where code put their objects; done before colliders are (re)built so a new
  // collider does not bake a pending move into its offset.
  void SyncBodies();
  // SyncBodies, then colliders follow their objects (offsets, layer changes).
  void SyncTransforms();

  b2World& world() { return *world_; }
  b2Body* groundBody() const { return ground_; }
  Physics2DSettings& settings() { return settings_; }
  int lastSubsteps() const { return lastSubsteps_; }
  // Wall-clock seconds spent inside the solver's steps since timing was switched on (off by
  // default: no clock is read). For benchmarks that report the solver's share of a frame.
  void SetSolverTiming(bool on) { timeSolver_ = on; }
  double solverSeconds() const { return solverSeconds_; }

  // Moving bodies are shown between their last two steps, by how far the frame's time has
  // gone past the last one, so motion is smooth at any display rate. Their objects carry that
  // drawn pose from the fixed steps to the end of the frame (Update, LateUpdate and drawing see
  // it), and the step's own pose is back before the next fixed steps, so the simulation is the
  // same as without. On in a window; off headless unless switched on.
  void SetInterpolation(bool on);
  bool interpolation() const { return interpolate_; }

  void IgnoreLayerCollision(int a, int b, bool ignore);
  bool GetIgnoreLayerCollision(int a, int b) const;

  void Add(Rigidbody2D* rb);
  void Remove(Rigidbody2D* rb);
  void Add(Collider2D* c);
  void Remove(Collider2D* c);
  void MarkDirty(Collider2D* c);
  void Add(WheelJoint2D* j);
  void Remove(WheelJoint2D* j);
  void MarkDirty(WheelJoint2D* j);

 private:
  struct ContactEvent {
    bool begin;
    Collider2D* a;
    Collider2D* b;
    Ref<Collider2D> refA, refB;
    bool trigger;
    glm::vec2 normal{0.0f};  // from a towards b
    std::array<glm::vec2, b2_maxManifoldPoints> points{};
    int pointCount = 0;
    glm::vec2 velA{0.0f}, velB{0.0f};
  };

  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
  void QueueContact(b2Contact* contact, bool begin);
  void WriteTransforms();
  void ApplyDrawnPoses();
  void RestoreDrawnPoses();
  void DispatchContacts();
  void Deliver(const ContactEvent& e, bool sideA);

  std::unique_ptr<b2World> world_;
  b2Body* ground_ = nullptr;
  Physics2DSettings settings_;
  std::array<std::uint32_t, 32> collides_{};  // per layer: mask of layers it collides with
  std::vector<Rigidbody2D*> bodies_;
  std::vector<Collider2D*> colliders_;
  std::vector<WheelJoint2D*> joints_;
  std::vector<Ref<Collider2D>> dirtyColliders_;
  std::vector<Ref<WheelJoint2D>> dirtyJoints_;
  std::vector<ContactEvent> events_;
  // Touching collider pairs and how many fixture contacts each has, sorted by pair: a flat list
  // keeps its room, so contacts starting and ending every step allocate nothing.
  using ColliderPair = std::pair<const Collider2D*, const Collider2D*>;
  std::vector<std::pair<ColliderPair, int>> pairCounts_;
  // What callbacks are handed, kept between deliveries for the same reason.
  std::vector<Ref<Component>> receivers_;
  Collision2D collision_;
  std::vector<std::pair<int, Rigidbody2D*>> writeOrder_;
  int lastSubsteps_ = 0;
  bool timeSolver_ = false;
  double solverSeconds_ = 0.0;
  // Bodies shown between steps: the local pose each object had after the step, and the
  // transform stamp of the drawn pose (a different stamp means code moved the object since).
  struct Drawn {
    Ref<Rigidbody2D> body;
    bool shown = false;
    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    std::uint64_t stamp = 0;
  };
  std::vector<Drawn> drawn_;
  bool interpolate_ = false;
  bool dispatching_ = false;
};

}  // namespace engine
