/*
 * Answers ray and point queries against the current PhysicsWorld2D and forwards the global
 * settings to it. A query first flushes queued collider rebuilds, then lets Box2D walk its tree
 * and filters the fixtures by layer and trigger setting. Rays are normalised by Prepare, which
 * sends those without a direction to the point query instead. Long or infinite rays are cast
 * twice, the second time just past what the first found. Without a world, queries return nothing,
 * setters do nothing and getters give defaults.
 */
#include "engine/physics2d/Physics2D.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/StableSort.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/PhysicsWorld2D.h"

namespace engine {

namespace {
// Rays without a length limit are cast this far first, then again just past the farthest hit
// so hit points keep full precision.
constexpr float kUnlimited = 1.0e5f;

Collider2D* ColliderOf(b2Fixture* f) {
  return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}

// Shared filter of the queries. It reads the layer from the object at the time of the query, while
// the world's collision filter uses the collider's cached one. Fixtures without a collider are
// skipped.
bool Accepts(b2Fixture* f, std::uint32_t mask, bool hitTriggers) {
  const Collider2D* c = ColliderOf(f);
  if (c == nullptr) return false;
  if (f->IsSensor() && !hitTriggers) return false;
  // Masking with 31 keeps the shift inside the 32-bit mask.
  return (mask & (1u << (c->gameObject()->layer() & 31))) != 0;
}

// Gathers one hit per collider, the nearest of its fixtures. Distances stay 0 here because the
// callback knows only fractions; Cast fills them in afterwards.
struct AllHits final : b2RayCastCallback {
  std::uint32_t mask;
  bool hitTriggers;
  std::vector<RaycastHit2D>* out;
  float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fraction) override {
    // A negative result tells Box2D to go on as if this fixture were not there.
    if (!Accepts(f, mask, hitTriggers)) return -1.0f;
    Collider2D* c = ColliderOf(f);
    for (RaycastHit2D& h : *out) {
      if (h.collider != c) continue;
      if (fraction < h.fraction) h = RaycastHit2D{c, {p.x, p.y}, {n.x, n.y}, 0.0f, fraction};
      // Returning 1 leaves the ray at full length, so colliders behind this one are still
      // reported. Fixtures arrive in tree order, not by distance, hence the comparison above.
      return 1.0f;
    }
    out->push_back(RaycastHit2D{c, {p.x, p.y}, {n.x, n.y}, 0.0f, fraction});
    return 1.0f;
  }
};

struct Nearest final : b2RayCastCallback {
  std::uint32_t mask;
  bool hitTriggers;
  RaycastHit2D hit;
  float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fraction) override {
    if (!Accepts(f, mask, hitTriggers)) return -1.0f;
    hit = RaycastHit2D{ColliderOf(f), {p.x, p.y}, {n.x, n.y}, 0.0f, fraction};
    return fraction;  // clip the ray: only nearer hits are reported from now on
  }
};

// The solver's own walk down its tree, as its world's ray cast does it, that also keeps every
// leaf in `pick` it passes: how far down the farthest collider starts (each collider counted at
// its nearest hit, as RaycastAll reports it), and the pieces a shorter cast along the same line
// could hit.
struct FarthestWalk {
  const b2BroadPhase* broadPhase;
  std::uint32_t mask, pick;
  bool hitTriggers;
  std::vector<std::pair<Collider2D*, float>>* nearest;
  std::vector<const b2FixtureProxy*>* candidates;
  // The result steers the tree walk as in a Box2D ray cast: a positive value becomes the new
  // length limit and a negative one changes nothing. No path shortens the ray, so the walk reaches
  // the leaves along its whole length.
  float RayCastCallback(const b2RayCastInput& input, int32 proxyId) {
    const auto* proxy = static_cast<const b2FixtureProxy*>(broadPhase->GetUserData(proxyId));
    b2Fixture* f = proxy->fixture;
    // Kept before the exact test: the shorter cast has another end point and repeats that test
    // itself.
    if (Accepts(f, pick, hitTriggers)) candidates->push_back(proxy);
    b2RayCastOutput output;
    if (!f->RayCast(&output, input, proxy->childIndex)) return input.maxFraction;
    if (!Accepts(f, mask, hitTriggers)) return -1.0f;
    Collider2D* c = ColliderOf(f);
    for (auto& [collider, at] : *nearest) {
      if (collider != c) continue;
      at = std::min(at, output.fraction);
      return 1.0f;
    }
    nearest->emplace_back(c, output.fraction);
    return 1.0f;
  }
};

// Casts along [origin, origin + dir * length]; fills distances.
void Cast(PhysicsWorld2D& w, const glm::vec2& origin, const glm::vec2& dir, float length,
          std::uint32_t mask, std::vector<RaycastHit2D>& out) {
  AllHits cb;
  cb.mask = mask;
  cb.hitTriggers = w.settings().queriesHitTriggers;
  cb.out = &out;
  const glm::vec2 end = origin + dir * length;
  w.world().RayCast(&cb, b2Vec2(origin.x, origin.y), b2Vec2(end.x, end.y));
  // `dir` has length 1, so fraction times length is a world distance: 0.25 of a 20 unit ray is 5.
  for (RaycastHit2D& h : out) h.distance = h.fraction * length;
}

enum class RayKind { None, Point, Line };

// A ray without direction (a pointer ray of an orthographic camera, seen in 2D) asks what lies
// under its origin.
RayKind Prepare(const glm::vec2& origin, glm::vec2& dir, float& distance) {
  // An infinite distance passes, since the callers treat it as unlimited; only NaN is refused
  // here.
  if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || std::isnan(distance))
    return RayKind::None;
  const float len = std::hypot(dir.x, dir.y);
  if (!std::isfinite(len) || distance < 0.0f) return RayKind::None;
  // Tested before the zero distance below, so a ray without direction still works as a point query
  // when its distance is 0.
  if (!(len > 1e-12f)) return RayKind::Point;
  if (!(distance > 0.0f)) return RayKind::None;
  // Makes fractions convert to distances by the ray length alone: (3, 4) has length 5 and becomes
  // (0.6, 0.8).
  dir /= len;
  return RayKind::Line;
}

// Point hits have distance 0 and a zero normal, as no surface was crossed. They come in the order
// of OverlapPointAll, lowest instance id first.
void PointHits(const glm::vec2& origin, std::uint32_t mask, std::vector<RaycastHit2D>& out) {
  thread_local std::vector<Collider2D*> under;  // a held finger asks every frame
  Physics2D::OverlapPointAll(origin, mask, under);
  for (Collider2D* c : under) out.push_back(RaycastHit2D{c, origin, {0.0f, 0.0f}, 0.0f, 0.0f});
}
}  // namespace

// Reads the live value from the solver, not the settings, because SetGravity changes only the
// solver.
glm::vec2 Physics2D::gravity() {
  auto* w = PhysicsWorld2D::Instance();
  if (!w) return {0.0f, -9.81f};
  const b2Vec2 g = w->world().GetGravity();
  return {g.x, g.y};
}

void Physics2D::SetGravity(const glm::vec2& value) {
  if (auto* w = PhysicsWorld2D::Instance()) w->world().SetGravity(b2Vec2(value.x, value.y));
}

bool Physics2D::queriesHitTriggers() {
  auto* w = PhysicsWorld2D::Instance();
  return w ? w->settings().queriesHitTriggers : true;
}

void Physics2D::SetQueriesHitTriggers(bool value) {
  if (auto* w = PhysicsWorld2D::Instance()) w->settings().queriesHitTriggers = value;
}

void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (auto* w = PhysicsWorld2D::Instance()) w->IgnoreLayerCollision(a, b, ignore);
}

bool Physics2D::GetIgnoreLayerCollision(int a, int b) {
  auto* w = PhysicsWorld2D::Instance();
  return w && w->GetIgnoreLayerCollision(a, b);
}

int Physics2D::RaycastAll(const glm::vec2& origin, const glm::vec2& direction, float distance,
                          std::uint32_t layerMask, std::vector<RaycastHit2D>& results) {
  // Cleared before the early returns, so a refused ray leaves no hits from an earlier call in the
  // buffer.
  results.clear();
  auto* w = PhysicsWorld2D::Instance();
  glm::vec2 dir = direction;
  const RayKind kind = w ? Prepare(origin, dir, distance) : RayKind::None;
  if (kind == RayKind::None) return 0;
  if (kind == RayKind::Point) {
    PointHits(origin, layerMask, results);
    return static_cast<int>(results.size());
  }
  // Builds colliders queued since the last step; otherwise the ray would miss new ones and meet
  // old shapes.
  w->Flush();
  // A finite distance above kUnlimited takes the same two-pass path as infinity.
  const bool unlimited = !std::isfinite(distance) || distance > kUnlimited;
  Cast(*w, origin, dir, unlimited ? kUnlimited : distance, layerMask, results);
  if (unlimited && !results.empty()) {
    float far = 0.0f;
    for (auto& h : results) far = std::max(far, h.distance);
    // Old hits must go before the second cast. For a hit 12 units away the first cast gives
    // fraction 0.00012 and the second, 13 units long, about 0.92; AllHits keeps the smaller
    // fraction and would hold on to the old hit.
    results.clear();
    Cast(*w, origin, dir, far + 1.0f, layerMask, results);
  }
  // The fractions belong to the internal cast length, which the caller never sees, so they are
  // reported as 0.
  if (unlimited)
    for (auto& h : results) h.fraction = 0.0f;
  // Stable, so colliders at equal distance stay in the order the solver reported them.
  StableSortInPlace(
      results.begin(), results.end(),
      [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.distance < b.distance; });
  return static_cast<int>(results.size());
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(const glm::vec2& origin, const glm::vec2& direction,
                                                float distance, std::uint32_t layerMask) {
  std::vector<RaycastHit2D> out;
  RaycastAll(origin, direction, distance, layerMask, out);
  return out;
}

RaycastHit2D Physics2D::Raycast(const glm::vec2& origin, const glm::vec2& direction, float distance,
                                std::uint32_t layerMask) {
  auto* w = PhysicsWorld2D::Instance();
  glm::vec2 dir = direction;
  const RayKind kind = w ? Prepare(origin, dir, distance) : RayKind::None;
  if (kind == RayKind::None) return {};
  if (kind == RayKind::Point) {
    std::vector<RaycastHit2D> hits;
    PointHits(origin, layerMask, hits);
    return hits.empty() ? RaycastHit2D{} : hits.front();
  }
  w->Flush();
  const bool unlimited = !std::isfinite(distance) || distance > kUnlimited;
  float length = unlimited ? kUnlimited : distance;
  // The first pass of an unlimited ray only finds the length for the second. A hit at distance 40
  // makes the second cast 41 units long, and its point is then computed from a much nearer end. A
  // limited ray returns from the first pass.
  for (int pass = 0; pass < (unlimited ? 2 : 1); ++pass) {
    Nearest cb;
    cb.mask = layerMask;
    cb.hitTriggers = w->settings().queriesHitTriggers;
    const glm::vec2 end = origin + dir * length;
    w->world().RayCast(&cb, b2Vec2(origin.x, origin.y), b2Vec2(end.x, end.y));
    if (!cb.hit) return {};
    cb.hit.distance = cb.hit.fraction * length;
    if (!unlimited) return cb.hit;
    if (pass == 1) {
      cb.hit.fraction = 0.0f;
      return cb.hit;
    }
    length = cb.hit.distance + 1.0f;
  }
  return {};
}

RaycastHit2D Physics2D::RaycastAllFirst(const glm::vec2& origin, const glm::vec2& direction,
                                        float distance, std::uint32_t layerMask,
                                        std::uint32_t pickMask) {
  auto* w = PhysicsWorld2D::Instance();
  glm::vec2 dir = direction;
  const RayKind kind = w ? Prepare(origin, dir, distance) : RayKind::None;
  if (kind == RayKind::None) return {};
  if (kind == RayKind::Point) {
    std::vector<RaycastHit2D> hits;
    // All point hits are at distance 0, so filtering by both masks at once still yields the first
    // pickable hit of the full list.
    PointHits(origin, layerMask & pickMask, hits);
    return hits.empty() ? RaycastHit2D{} : hits.front();
  }
  w->Flush();
  const bool hitTriggers = w->settings().queriesHitTriggers;
  const bool unlimited = !std::isfinite(distance) || distance > kUnlimited;
  float length = unlimited ? kUnlimited : distance;
  if (unlimited) {
    // RaycastAll casts again to just past its farthest hit, and the points and distances it
    // reports depend on that length: find it the same way.
    thread_local std::vector<std::pair<Collider2D*, float>> nearest;
    thread_local std::vector<const b2FixtureProxy*> candidates;
    nearest.clear();
    candidates.clear();
    const b2BroadPhase& broadPhase = w->world().GetContactManager().m_broadPhase;
    // The full layer mask decides how long the second cast is, even through colliders that cannot
    // be picked; the joint mask decides which pieces may become the answer. Using the joint mask
    // for both could change the length and with it the last bits of the result.
    FarthestWalk walk{&broadPhase, layerMask, layerMask & pickMask,
                      hitTriggers, &nearest,  &candidates};
    const glm::vec2 end = origin + dir * length;
    b2RayCastInput input;
    input.maxFraction = 1.0f;
    input.p1 = b2Vec2(origin.x, origin.y);
    input.p2 = b2Vec2(end.x, end.y);
    broadPhase.RayCast(&walk, input);
    // RaycastAll would find nothing on its first cast either.
    if (nearest.empty()) return {};
    float far = 0.0f;
    for (const auto& [collider, at] : nearest) far = std::max(far, at * length);
    length = far + 1.0f;
    // Along an axis the shorter cast walks a part of the same leaves, so only the pieces kept
    // need casting again; any other way, its line may differ in the last bit: walk again.
    if ((dir.x == 0.0f || dir.y == 0.0f) && length <= kUnlimited) {
      const glm::vec2 near = origin + dir * length;
      input.p2 = b2Vec2(near.x, near.y);
      const b2FixtureProxy* best = nullptr;
      b2RayCastOutput first;
      for (const b2FixtureProxy* proxy : candidates) {
        b2RayCastOutput output;
        if (!proxy->fixture->RayCast(&output, input, proxy->childIndex)) continue;
        // Strictly nearer wins, so of two equal fractions the piece met first stays.
        if (best != nullptr && !(output.fraction < first.fraction)) continue;
        best = proxy;
        first = output;
      }
      if (best == nullptr) return {};
      // Written the way Box2D's world computes a hit point, so the result matches that of a normal
      // cast to the bit; origin plus direction times distance could round differently.
      const b2Vec2 p = (1.0f - first.fraction) * input.p1 + first.fraction * input.p2;
      return RaycastHit2D{ColliderOf(best->fixture),
                          {p.x, p.y},
                          {first.normal.x, first.normal.y},
                          first.fraction * length,
                          0.0f};
    }
  }
  // Used for limited rays and for unlimited ones that cannot reuse the kept pieces. Here `length`
  // already is the one RaycastAll would use, so only pickable layers need testing, and Nearest
  // shortens the ray at each hit.
  Nearest cb;
  cb.mask = layerMask & pickMask;
  cb.hitTriggers = hitTriggers;
  const glm::vec2 end = origin + dir * length;
  w->world().RayCast(&cb, b2Vec2(origin.x, origin.y), b2Vec2(end.x, end.y));
  if (!cb.hit) return {};
  cb.hit.distance = cb.hit.fraction * length;
  if (unlimited) cb.hit.fraction = 0.0f;
  return cb.hit;
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(const glm::vec2& point,
                                                    std::uint32_t layerMask) {
  std::vector<Collider2D*> out;
  OverlapPointAll(point, layerMask, out);
  return out;
}

// Finds fixtures near the point through the tree, then tests the exact shapes. The buffer is
// cleared first, so it is empty after an early return as well.
int Physics2D::OverlapPointAll(const glm::vec2& point, std::uint32_t layerMask,
                               std::vector<Collider2D*>& out) {
  out.clear();
  auto* w = PhysicsWorld2D::Instance();
  if (!w || !std::isfinite(point.x) || !std::isfinite(point.y)) return 0;
  w->Flush();
  struct Query final : b2QueryCallback {
    b2Vec2 p;
    std::uint32_t mask;
    bool hitTriggers;
    std::vector<Collider2D*>* out;
    bool ReportFixture(b2Fixture* f) override {
      // Returning true continues the query; false would stop it at the first candidate.
      if (!Accepts(f, mask, hitTriggers) || !f->TestPoint(p)) return true;
      Collider2D* c = ColliderOf(f);
      // A collider may be built from several fixtures that overlap at the point, but is listed
      // once.
      if (std::find(out->begin(), out->end(), c) == out->end()) out->push_back(c);
      return true;
    }
  } q;
  q.p = b2Vec2(point.x, point.y);
  q.mask = layerMask;
  q.hitTriggers = w->settings().queriesHitTriggers;
  q.out = &out;
  b2AABB box;
  // The box only selects candidates from the tree. It reaches 0.0001 units to each side so
  // rounding at a border does not lose one; TestPoint makes the decision.
  box.lowerBound = q.p - b2Vec2(1e-4f, 1e-4f);
  box.upperBound = q.p + b2Vec2(1e-4f, 1e-4f);
  w->world().QueryAABB(&q, box);
  // Deterministic order whatever the tree's layout: oldest collider first.
  std::sort(out.begin(), out.end(),
            [](Collider2D* a, Collider2D* b) { return a->GetInstanceID() < b->GetInstanceID(); });
  return static_cast<int>(out.size());
}

// With several colliders under the point this gives the one with the lowest instance id, not the
// one drawn on top.
Collider2D* Physics2D::OverlapPoint(const glm::vec2& point, std::uint32_t layerMask) {
  auto all = OverlapPointAll(point, layerMask);
  return all.empty() ? nullptr : all.front();
}

void Physics2D::SyncTransforms() {
  // Bodies are moved first so that the first Flush builds queued colliders against current poses.
  // Then colliders are compared with their objects, and the second Flush handles rebuilds this
  // queued. Simulate prepares its step in the same order.
  if (auto* w = PhysicsWorld2D::Instance()) {
    w->SyncBodies();
    w->Flush();
    w->SyncTransforms();
    w->Flush();
  }
}

int Physics2D::lastSubsteps() {
  auto* w = PhysicsWorld2D::Instance();
  return w ? w->lastSubsteps() : 0;
}

}  // namespace engine
