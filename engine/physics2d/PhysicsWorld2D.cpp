/*
 * Owns the Box2D world and keeps it in step with the scene. Bodies, colliders and joints register
 * here, and changed ones wait in queues until Flush rebuilds them. Simulate copies object poses
 * into the solver, steps it in substeps, writes poses back and only then delivers the contacts
 * queued meanwhile. Between steps, ApplyDrawnPoses shows blended poses and RestoreDrawnPoses takes
 * them back. Transform change stamps separate moves made by game code from those written here, so
 * a write here must be followed by storing the new stamp.
 */
#include "engine/physics2d/PhysicsWorld2D.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/StableSort.h"
#include "engine/core/Time.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Collision2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/physics2d/WheelJoint2D.h"
#include "engine/serial/ProjectSettings.h"

namespace engine {

namespace {
PhysicsWorld2D*& Current() {
  static PhysicsWorld2D* instance = nullptr;
  return instance;
}

// Registers the factory during static initialisation; the world itself is created when the factory
// is called.
[[maybe_unused]] const bool registered = Application::RegisterSystem(
    [](const ApplicationOptions& o) { return std::make_unique<PhysicsWorld2D>(o); });

Collider2D* ColliderOf(b2Fixture* f) {
  return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}

bool Usable(const Object* o) {
  return o != nullptr && o->IsAlive() && !o->IsDestroyPending();
}

// Counts the parents, 0 for a root, so sorting by it puts a parent before its children.
int Depth(const Transform* t) {
  int d = 0;
  for (const Transform* p = t->parent(); p != nullptr; p = p->parent()) ++d;
  return d;
}
}  // namespace

PhysicsWorld2D::PhysicsWorld2D(const ApplicationOptions&) {
  ProjectSettings::ReadSection("physics2d", [this](FieldVisitor& v) { settings_.Visit(v); });
  settings_.velocityIterations = std::clamp(settings_.velocityIterations, 1, 100);
  settings_.positionIterations = std::clamp(settings_.positionIterations, 1, 100);
  // The negated test also catches NaN, which would pass a check for `<= 0`. Simulate divides by
  // this value.
  if (!(settings_.maxSubstep > 0.0f)) settings_.maxSubstep = 0.02f;
  settings_.maxSubsteps = std::clamp(settings_.maxSubsteps, 1, 256);
  // Every layer collides with every other until a pair is switched off; a bad pair in the settings
  // is logged and skipped, and the rest still apply.
  collides_.fill(0xFFFFFFFFu);
  for (const auto& pair : settings_.ignoredLayerPairs) {
    if (pair.size() != 2) {
      Log::Warning(ProjectSettings::file() + ": /physics2d/ignoredLayerPairs: expected two names");
      continue;
    }
    const int a = Layers::NameToLayer(pair[0]);
    const int b = Layers::NameToLayer(pair[1]);
    if (a < 0 || b < 0) {
      Log::Warning(ProjectSettings::file() + ": /physics2d/ignoredLayerPairs: unknown layer \"" +
                   (a < 0 ? pair[0] : pair[1]) + "\"");
      continue;
    }
    IgnoreLayerCollision(a, b, true);
  }
  interpolate_ = !Application::isHeadless();
  // Room for a busy step's contacts (nine cars landing over coins and triggers), so a race does
  // not grow the queue mid-way.
  events_.reserve(256);
  world_ = std::make_unique<b2World>(b2Vec2(settings_.gravity.x, settings_.gravity.y));
  world_->SetContactListener(this);
  world_->SetContactFilter(this);
  // Forces must last through all substeps of one Simulate. Box2D would otherwise clear them after
  // the first, so Simulate clears them itself after the loop.
  world_->SetAutoClearForces(false);
  b2BodyDef def;
  ground_ = world_->CreateBody(&def);
  Current() = this;
}

PhysicsWorld2D::~PhysicsWorld2D() {
  if (Current() == this) Current() = nullptr;
  // Registered objects can outlive the world, so after the listener is detached they are told to
  // drop their pointers into it.
  world_->SetContactListener(nullptr);
  for (auto* j : joints_) j->joint_ = nullptr, j->world_ = nullptr;
  for (auto* c : colliders_) c->ForgetWorld();
  for (auto* rb : bodies_) rb->ForgetWorld();
}

PhysicsWorld2D* PhysicsWorld2D::Instance() {
  return Current();
}

void PhysicsWorld2D::IgnoreLayerCollision(int a, int b, bool ignore) {
  // Layers index a 32-entry table and a 32-bit mask, so others are ignored; shifting by 32 or more
  // would be undefined.
  if (a < 0 || b < 0 || a >= 32 || b >= 32) return;
  if (ignore) {
    // Both rows change together: ignoring 8 and 9 clears bit 9 in row 8 and bit 8 in row 9.
    // ShouldCollide relies on this and looks up one row only.
    collides_[a] &= ~(1u << b);
    collides_[b] &= ~(1u << a);
  } else {
    collides_[a] |= 1u << b;
    collides_[b] |= 1u << a;
  }
  // Existing contacts are re-checked on the next step.
  for (b2Body* body = world_ ? world_->GetBodyList() : nullptr; body; body = body->GetNext())
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
}

bool PhysicsWorld2D::GetIgnoreLayerCollision(int a, int b) const {
  if (a < 0 || b < 0 || a >= 32 || b >= 32) return false;
  return (collides_[a] & (1u << b)) == 0;
}

// Called by Box2D to decide whether two fixtures may form a contact. It uses the cached layer, so
// a layer change on the object counts only once the collider has taken it over.
bool PhysicsWorld2D::ShouldCollide(b2Fixture* a, b2Fixture* b) {
  const Collider2D* ca = ColliderOf(a);
  const Collider2D* cb = ColliderOf(b);
  if (ca == nullptr || cb == nullptr) return true;
  return (collides_[ca->cachedLayer() & 31] & (1u << (cb->cachedLayer() & 31))) != 0;
}

// Registry --------------------------------------------------------------------------------

void PhysicsWorld2D::Add(Rigidbody2D* rb) {
  rb->world_ = this;
  bodies_.push_back(rb);
}

void PhysicsWorld2D::Remove(Rigidbody2D* rb) {
  std::erase(bodies_, rb);
  // A body that was never built has nothing attached to release.
  if (rb->body_ == nullptr) return;
  // Colliders and joints on this body lose it; colliders find their next home on the next
  // flush (a parent's body, or static on their own).
  for (Collider2D* c : colliders_) {
    if (c->attached_ != rb) continue;
    c->Release();
    MarkDirty(c);
  }
  for (WheelJoint2D* j : joints_) {
    if (j->joint_ == nullptr) continue;
    if (j->attachedRigidbody() == rb || j->connectedBody() == rb) {
      j->Release();
      MarkDirty(j);
    }
  }
  // Comes last because Box2D destroys a body's fixtures and joints along with it; colliders and
  // joints still holding them would be left with dangling pointers.
  world_->DestroyBody(rb->body_);
  rb->body_ = nullptr;
}

void PhysicsWorld2D::Add(Collider2D* c) {
  c->world_ = this;
  colliders_.push_back(c);
}

void PhysicsWorld2D::Remove(Collider2D* c) {
  c->Release();
  std::erase(colliders_, c);
}

// The flag keeps a collider in the queue once, however many settings change before the next Flush.
// The queue holds Refs, so one destroyed while waiting is skipped there.
void PhysicsWorld2D::MarkDirty(Collider2D* c) {
  if (c->dirtyQueued) return;
  c->dirtyQueued = true;
  dirtyColliders_.emplace_back(c);
}

void PhysicsWorld2D::Add(WheelJoint2D* j) {
  j->world_ = this;
  joints_.push_back(j);
}

void PhysicsWorld2D::Remove(WheelJoint2D* j) {
  j->Release();
  std::erase(joints_, j);
}

void PhysicsWorld2D::MarkDirty(WheelJoint2D* j) {
  if (j->dirtyQueued) return;
  j->dirtyQueued = true;
  dirtyJoints_.emplace_back(j);
}

// Empties the collider queue before touching joints. Each round swaps the queue into a local
// batch, so a Rebuild that queues more work cannot disturb the loop; the next round picks it up.
void PhysicsWorld2D::Flush() {
  while (!dirtyColliders_.empty()) {
    std::vector<Ref<Collider2D>> batch;
    batch.swap(dirtyColliders_);
    for (auto& ref : batch) {
      Collider2D* c = ref.get();
      if (c == nullptr) continue;
      // Cleared before Rebuild, so the collider can be queued again from within it.
      c->dirtyQueued = false;
      if (!c->IsDestroyPending()) c->Rebuild();
    }
  }
  while (!dirtyJoints_.empty()) {
    std::vector<Ref<WheelJoint2D>> batch;
    batch.swap(dirtyJoints_);
    for (auto& ref : batch) {
      WheelJoint2D* j = ref.get();
      if (j == nullptr) continue;
      j->dirtyQueued = false;
      if (!j->IsDestroyPending()) j->Rebuild();
    }
  }
}

// Stepping ---------------------------------------------------------------------------------

void PhysicsWorld2D::SyncTransforms() {
  SyncBodies();
  for (Collider2D* c : colliders_) c->SyncWithTransform();
}

void PhysicsWorld2D::SyncBodies() {
  for (Rigidbody2D* rb : bodies_) {
    b2Body* body = rb->body_;
    if (body == nullptr) continue;
    Transform* t = rb->transform();
    // An unchanged stamp means the object has not moved since the last sync, so the body keeps its
    // simulated pose.
    if (t->changeStamp() == rb->syncedStamp) continue;
    rb->syncedStamp = t->changeStamp();
    const glm::mat4& m = t->localToWorldMatrix();
    // The solver's angle is not wrapped, while atan2 gives one turn only. In degrees: a body at
    // 370 whose object now stands at 20 gets a delta of 10 and ends at 380, not spun back by 350.
    const float target = std::atan2(m[0][1], m[0][0]);
    // Keep the unbounded angle: turn by the shortest way to the object's new angle.
    float delta = std::remainder(target - body->GetAngle(), 2.0f * b2_pi);
    // Drops the rounding noise of going through a matrix, so a pure move does not turn the body.
    if (std::fabs(delta) < 1e-6f) delta = 0.0f;
    body->SetTransform(b2Vec2(m[3][0], m[3][1]), body->GetAngle() + delta);
  }
}

void PhysicsWorld2D::Simulate(float dt) {
  // Rejects zero, negative and NaN steps before anything is synced.
  if (!(dt > 0.0f)) return;
  // Moved bodies come first so queued colliders are built against current poses; the second round
  // then covers colliders that changed relative to their body.
  SyncBodies();
  Flush();
  SyncTransforms();
  Flush();

  // Substeps: short enough for the configured length, and for every body to stay well under
  // the solver's per-step travel and rotation caps (beyond them it silently clips motion). A
  // quarter of each cap is left for what the body gains during the step.
  constexpr float kCapShare = 0.75f;
  // The small subtraction absorbs rounding: a step equal to maxSubstep may divide to 1.0000001,
  // which would otherwise round up to 2.
  int n = static_cast<int>(std::ceil(dt / settings_.maxSubstep - 1e-4f));
  for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext()) {
    if (b->GetType() == b2_staticBody || !b->IsAwake() || !b->IsEnabled()) continue;
    const float v = b->GetLinearVelocity().Length();
    const float w = std::fabs(b->GetAngularVelocity());
    // With a travel cap of 2, a body at 200 units per second covers 4 units in 0.02 s; 4 / 1.5 is
    // 2.67, so three substeps. Rotation is treated alike below.
    n = std::max(n, static_cast<int>(std::ceil(v * dt / (kCapShare * b2_maxTranslation))));
    n = std::max(n, static_cast<int>(std::ceil(w * dt / (kCapShare * b2_maxRotation))));
  }
  // The configured maximum wins over the speed rule, so a very fast body can still reach the
  // solver's caps.
  n = std::clamp(n, 1, settings_.maxSubsteps);
  lastSubsteps_ = n;
  if (interpolate_)
    for (Rigidbody2D* rb : bodies_)
      if (b2Body* b = rb->body_) {
        // Poses from before the whole step, not the last substep, are the starting point
        // ApplyDrawnPoses blends from.
        rb->previousX_ = b->GetPosition().x;
        rb->previousY_ = b->GetPosition().y;
        rb->previousAngle_ = b->GetAngle();
      }
  const float h = dt / static_cast<float>(n);
  const auto started =
      timeSolver_ ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point();
  for (int i = 0; i < n; ++i)
    world_->Step(h, settings_.velocityIterations, settings_.positionIterations);
  if (timeSolver_)
    solverSeconds_ +=
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  world_->ClearForces();

  // Objects get their new poses before any callback runs, so callbacks see the scene as it is
  // after the step.
  WriteTransforms();
  if (interpolate_) {
    drawn_.clear();
    // Taken before the callbacks, in parent-first order. The entries are Refs because a callback
    // may destroy a body.
    for (auto& [depth, rb] : writeOrder_) drawn_.push_back({Ref<Rigidbody2D>(rb)});
  }
  DispatchContacts();
}

void PhysicsWorld2D::SetInterpolation(bool on) {
  if (on == interpolate_) return;
  // Must run while the list still holds the true poses; dropping it first would leave objects at
  // their blended positions.
  RestoreDrawnPoses();
  interpolate_ = on;
  drawn_.clear();
}

void PhysicsWorld2D::ApplyDrawnPoses() {
  if (!interpolate_ || drawn_.empty()) return;
  const float dt = Time::fixedDeltaTime();
  // With a fixed step of 0.02 s and a time 0.005 s past the last fixed time, alpha is 0.25: a
  // quarter of the way from the previous pose to the current one. The picture thus trails the
  // simulation by up to one step.
  const float alpha = std::clamp((Time::time() - Time::fixedTime()) / dt, 0.0f, 1.0f);
  // Decide first: writing a parent changes its children's stamps.
  for (Drawn& d : drawn_) {
    Rigidbody2D* rb = d.body.get();
    // Objects moved by code since the step have another stamp and are shown where the code put
    // them.
    d.shown = rb != nullptr && rb->body_ != nullptr && !rb->IsDestroyPending() &&
              rb->transform()->changeStamp() == rb->syncedStamp;
    if (!d.shown) continue;
    // The local pose is saved, so restoring it later does not depend on where the parent is drawn.
    d.localPosition = rb->transform()->localPosition();
    d.localRotation = rb->transform()->localRotation();
  }
  for (Drawn& d : drawn_) {  // parents first
    if (!d.shown) continue;
    Rigidbody2D* rb = d.body.get();
    const b2Vec2 p = rb->body_->GetPosition();
    const b2Vec2 from(rb->previousX_, rb->previousY_);
    // Plain blending works since the solver's angle is unwrapped and does not jump at a full turn.
    const float angle = rb->previousAngle_ + (rb->body_->GetAngle() - rb->previousAngle_) * alpha;
    Transform* t = rb->transform();
    t->SetPositionAndRotation(glm::vec3(from.x + (p.x - from.x) * alpha,
                                        from.y + (p.y - from.y) * alpha, t->position().z),
                              glm::angleAxis(angle, glm::vec3(0, 0, 1)));
  }
  for (Drawn& d : drawn_) {
    if (!d.shown) continue;
    Rigidbody2D* rb = d.body.get();
    // Read in a separate pass after all writes, because a parent's write changes its children's
    // stamps too. RestoreDrawnPoses compares against this value.
    d.stamp = rb->transform()->changeStamp();
    rb->syncedStamp = d.stamp;  // the drawn pose is not a move for the body to follow
  }
}

// Puts back the simulated local poses saved by ApplyDrawnPoses. Entries not shown are left alone,
// and a second call does nothing further as `shown` is cleared.
void PhysicsWorld2D::RestoreDrawnPoses() {
  if (drawn_.empty()) return;
  for (Drawn& d : drawn_) {
    Rigidbody2D* rb = d.body.get();
    // Moved by code since it was drawn: that move stands, and the body follows it.
    if (rb == nullptr || rb->transform()->changeStamp() != d.stamp) d.shown = false;
  }
  for (auto it = drawn_.rbegin(); it != drawn_.rend(); ++it)  // children first
    if (it->shown) it->body->transform()->RestoreLocalPose(it->localPosition, it->localRotation);
  for (Drawn& d : drawn_) {
    if (!d.shown) continue;
    // Without the new stamp, SyncBodies would take the restoring itself for a move by code.
    d.body->syncedStamp = d.body->transform()->changeStamp();
    d.shown = false;
  }
}

void PhysicsWorld2D::WriteTransforms() {
  // Parents first, so a child body's pose is not disturbed by its parent's write.
  writeOrder_.clear();
  for (Rigidbody2D* rb : bodies_) {
    b2Body* b = rb->body_;
    // Only bodies the solver may have moved are written, which leaves sleeping objects and their
    // stamps untouched.
    if (b == nullptr || b->GetType() == b2_staticBody || !b->IsEnabled() || !b->IsAwake()) continue;
    writeOrder_.emplace_back(Depth(rb->transform()), rb);
  }
  StableSortInPlace(writeOrder_.begin(), writeOrder_.end(),
                    [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [depth, rb] : writeOrder_) {
    Transform* t = rb->transform();
    const b2Vec2 p = rb->body_->GetPosition();
    // The solver knows no depth, so the object keeps its own z.
    const float z = t->position().z;
    t->SetPositionAndRotation(glm::vec3(p.x, p.y, z),
                              glm::angleAxis(rb->body_->GetAngle(), glm::vec3(0, 0, 1)));
  }
  // Stored once all poses are written, since later writes in the loop could still change an
  // earlier stamp.
  for (auto& [depth, rb] : writeOrder_) rb->syncedStamp = rb->transform()->changeStamp();
  if (!writeOrder_.empty())
    for (Collider2D* c : colliders_) c->MarkSynced();
}

// Contacts ---------------------------------------------------------------------------------

void PhysicsWorld2D::BeginContact(b2Contact* contact) {
  QueueContact(contact, true);
}
void PhysicsWorld2D::EndContact(b2Contact* contact) {
  QueueContact(contact, false);
}

// Runs inside the solver's step, where the world is locked and the contact is only on loan. It
// therefore copies what the callbacks need and leaves delivery to DispatchContacts.
void PhysicsWorld2D::QueueContact(b2Contact* contact, bool begin) {
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  Collider2D* a = ColliderOf(fa);
  Collider2D* b = ColliderOf(fb);
  if (a == nullptr || b == nullptr || a == b) return;
  ContactEvent e;
  e.begin = begin;
  e.a = a;
  e.b = b;
  // The raw pointers serve only as the key for counting pairs; delivery goes through the Refs,
  // which notice a destroyed collider.
  e.refA = Ref<Collider2D>(a);
  e.refB = Ref<Collider2D>(b);
  e.trigger = fa->IsSensor() || fb->IsSensor();
  // Triggers and ending contacts carry no points or velocities, so the manifold is read only for
  // solid contacts that begin.
  if (begin && !e.trigger) {
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    e.normal = {wm.normal.x, wm.normal.y};
    const int count = contact->GetManifold()->pointCount;
    e.pointCount = std::min(count, static_cast<int>(e.points.size()));
    for (int i = 0; i < e.pointCount; ++i)
      e.points[static_cast<std::size_t>(i)] = {wm.points[i].x, wm.points[i].y};
    const b2Vec2 at = count > 0 ? wm.points[0] : fa->GetBody()->GetWorldCenter();
    // Taken at the contact point, so a body's spin counts as well. The contact has not been solved
    // yet, so these are the speeds of approach.
    const b2Vec2 va = fa->GetBody()->GetLinearVelocityFromWorldPoint(at);
    const b2Vec2 vb = fb->GetBody()->GetLinearVelocityFromWorldPoint(at);
    e.velA = {va.x, va.y};
    e.velB = {vb.x, vb.y};
  }
  events_.push_back(std::move(e));
}

void PhysicsWorld2D::DispatchContacts() {
  // A callback that leads back here returns at once; the outer loop delivers whatever was added.
  if (dispatching_) return;
  dispatching_ = true;
  // Callbacks may end contacts (disabling a trigger): those events join the queue and are
  // delivered in this same pass.
  for (std::size_t i = 0; i < events_.size(); ++i) {
    // A copy, because a callback may append to `events_` and move its storage.
    ContactEvent e = events_[i];
    // Ordering the two pointers gives both orders of a pair the same key; std::less is a total
    // order even for unrelated pointers.
    const ColliderPair key =
        std::less<>()(e.a, e.b) ? ColliderPair(e.a, e.b) : ColliderPair(e.b, e.a);
    auto it = std::lower_bound(
        pairCounts_.begin(), pairCounts_.end(), key,
        [](const auto& entry, const ColliderPair& k) { return std::less<>()(entry.first, k); });
    const bool known = it != pairCounts_.end() && it->first == key;
    bool fire = false;
    if (e.begin) {
      // Inserting at the lower bound keeps the vector sorted, which the binary search depends on.
      if (!known) it = pairCounts_.insert(it, {key, 0});
      // Counts touching fixture pairs, so colliders made of several shapes enter and exit once.
      // Rolling from one edge to the next may count 1, 2, 1, 0: enter fires at the first 1, exit
      // at 0, nothing in between.
      fire = ++it->second == 1;
    } else if (known) {
      // An end for a pair that is not counted falls through without firing, so an exit follows
      // only a counted begin.
      fire = --it->second == 0;
      if (it->second <= 0) pairCounts_.erase(it);
    }
    if (!fire) continue;
    Deliver(e, true);
    Deliver(e, false);
  }
  events_.clear();
  dispatching_ = false;
}

void PhysicsWorld2D::Deliver(const ContactEvent& e, bool sideA) {
  // Resolved anew for each side, since callbacks of the first side may have destroyed either
  // collider.
  Collider2D* self = sideA ? e.refA.get() : e.refB.get();
  Collider2D* other = sideA ? e.refB.get() : e.refA.get();
  if (!Usable(self) || !Usable(other)) return;
  GameObject* go = self->gameObject();
  if (!go->activeInHierarchy()) return;

  // One object is reused for all deliveries to avoid allocating, so its contents hold only during
  // the callback. Every field is reset first, leaving nothing of the previous event.
  Collision2D& collision = collision_;
  collision.collider = collision.otherCollider = nullptr;
  collision.rigidbody = collision.otherRigidbody = nullptr;
  collision.relativeVelocity = glm::vec2(0.0f);
  collision.contacts.clear();
  if (!e.trigger) {
    collision.collider = other;
    collision.otherCollider = self;
    collision.rigidbody = other->attachedRigidbody();
    collision.otherRigidbody = self->attachedRigidbody();
    if (e.begin) {
      const glm::vec2 mine = sideA ? e.velA : e.velB;
      const glm::vec2 theirs = sideA ? e.velB : e.velA;
      // Seen from the receiver: moving at (3, 0) into something at rest, it gets (-3, 0), and the
      // other side gets (3, 0).
      collision.relativeVelocity = theirs - mine;
      // The solver's normal runs from A to B; the receiver gets it pointing at itself.
      const glm::vec2 n = sideA ? -e.normal : e.normal;
      for (int i = 0; i < e.pointCount; ++i)
        collision.contacts.push_back({e.points[static_cast<std::size_t>(i)], n, 0.0f});
    }
  }

  auto send = [&](GameObject* target) {
    std::vector<Ref<Component>>& comps = receivers_;
    comps.clear();
    // Works on a copy of the component list, because a callback may add or remove components on
    // the target.
    for (auto& c : target->components()) comps.emplace_back(c.get());
    for (auto& ref : comps) {
      Component* c = ref.get();
      // Checked before each call, as an earlier receiver may have destroyed this component or the
      // other collider.
      if (!Usable(c) || !Usable(other)) continue;
      if (e.trigger) {
        if (e.begin) {
          c->OnTriggerEnter2D(other);
        } else {
          c->OnTriggerExit2D(other);
        }
      } else if (e.begin) {
        c->OnCollisionEnter2D(collision);
      } else {
        c->OnCollisionExit2D(collision);
      }
    }
  };
  send(go);
  // A collider on a child object also reports to the object of its Rigidbody2D. When both are the
  // same object the test on `go` prevents a second delivery.
  Rigidbody2D* rb = self->attachedRigidbody();
  if (Usable(rb) && rb->gameObject() != go && rb->gameObject()->activeInHierarchy())
    send(rb->gameObject());
}

}  // namespace engine
