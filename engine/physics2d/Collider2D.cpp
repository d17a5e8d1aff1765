/*
 * Connects a collider component to Box2D fixtures. Changes to shape or placement mark it dirty in
 * the world, and Rebuild then discards the old fixtures, picks a body and calls the subclass's
 * CreateShapes, which hands shapes back through AddShape. The body is either that of a Rigidbody2D
 * found through the parents or a static one owned by this collider. SyncWithTransform compares the
 * current placement with the one last built to choose between moving the static body and
 * rebuilding.
 */
#include "engine/physics2d/Collider2D.h"

#include <cmath>

#include "engine/physics2d/PhysicsMaterial2D.h"
#include "engine/physics2d/PhysicsWorld2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/serial/FieldVisitor.h"

namespace engine {

Collider2D::~Collider2D() {
  if (world_) world_->Remove(this);
}

// Drops the pointers without destroying anything in Box2D, so a later Release or destructor makes
// no call into the world.
void Collider2D::ForgetWorld() {
  fixtures_.clear();
  ownBody_ = nullptr;
  attached_ = nullptr;
  world_ = nullptr;
}

void Collider2D::Visit(FieldVisitor& v) {
  Field(v, "isTrigger", isTrigger_);
  Field(v, "offset", offset_);
  Field(v, "density", density_);
  Field(v, "sharedMaterial", sharedMaterial_);
  if (v.IsReading()) MarkShapeDirty();
}

float Collider2D::MinPointDistance() {
  // Box2D requires neighbouring chain points to be more than one slop apart; twice that leaves a
  // margin.
  return 2.0f * b2_linearSlop;
}

void Collider2D::OnEnable() {
  live_ = true;
  if (world_ == nullptr) {
    PhysicsWorld2D* w = PhysicsWorld2D::Instance();
    if (w == nullptr) return;
    // Add is relied on to set world_, which is dereferenced below.
    w->Add(this);
  }
  world_->MarkDirty(this);
}

void Collider2D::OnDisable() {
  live_ = false;
  // The collider stays registered with the world, so enabling it again just marks it dirty.
  Release();
}

void Collider2D::OnDestroy() {
  live_ = false;
  if (world_) world_->Remove(this);
  // Cleared so the destructor does not remove it a second time.
  world_ = nullptr;
}

void Collider2D::MarkShapeDirty() {
  // A disabled collider needs no mark, since OnEnable makes one.
  if (world_ && live_) world_->MarkDirty(this);
}

void Collider2D::SetIsTrigger(bool value) {
  if (isTrigger_ == value) return;
  isTrigger_ = value;
  MarkShapeDirty();
}

void Collider2D::SetOffset(const glm::vec2& value) {
  offset_ = value;
  MarkShapeDirty();
}

void Collider2D::SetDensity(float value) {
  density_ = value;
  MarkShapeDirty();
}

void Collider2D::SetSharedMaterial(PhysicsMaterial2D* material) {
  sharedMaterial_ = material;
  // Surface values can be changed on existing fixtures, so no rebuild is needed.
  for (b2Fixture* f : fixtures_) {
    f->SetFriction(friction());
    f->SetRestitution(bounciness());
  }
}

float Collider2D::friction() const {
  return sharedMaterial_ ? sharedMaterial_->friction : 0.4f;
}
float Collider2D::bounciness() const {
  return sharedMaterial_ ? sharedMaterial_->bounciness : 0.0f;
}

void Collider2D::Release() {
  // With no body left there is nothing to destroy fixtures on, and the list is just cleared.
  b2Body* body = ownBody_ ? ownBody_ : (attached_ ? attached_->body() : nullptr);
  if (world_ && body) {
    for (b2Fixture* f : fixtures_) body->DestroyFixture(f);
  }
  fixtures_.clear();
  if (world_ && ownBody_) world_->world().DestroyBody(ownBody_);
  ownBody_ = nullptr;
  Rigidbody2D* was = attached_;
  attached_ = nullptr;
  // Mass is refreshed last, once the fixtures are gone and this collider is detached.
  if (was && was->body()) was->RefreshMass();
}

Affine2D Collider2D::ComputeToBody(Rigidbody2D* rb, b2Body* body) const {
  Affine2D world = Affine2D::FromMat4(transform()->localToWorldMatrix());
  if (rb == nullptr) {
    // Own static body at the object's position and angle: only scale (and shear) remain.
    const float a = std::atan2(world.m[0][1], world.m[0][0]);
    // This is the inverse rotation, columns first. An object turned 90 degrees and scaled by 2 has
    // columns (0, 2) and (-2, 0), which become (2, 0) and (0, 2): pure scale.
    const glm::mat2 rt(std::cos(a), -std::sin(a), std::sin(a), std::cos(a));
    return Affine2D{rt * world.m, glm::vec2(0.0f)};
  }
  const b2Transform& xf = body->GetTransform();
  const glm::mat2 rt(xf.q.c, -xf.q.s, xf.q.s, xf.q.c);  // inverse rotation
  // With the body at (3, 0) turned 90 degrees, a collider at (5, 0) gets the offset (0, -2).
  return Affine2D{rt * world.m, rt * (world.t - glm::vec2(xf.p.x, xf.p.y))};
}

void Collider2D::Rebuild() {
  Release();
  if (!live_ || world_ == nullptr) return;
  layer_ = gameObject()->layer();
  Rigidbody2D* rb = GetComponentInParent<Rigidbody2D>();
  // A Rigidbody2D on its way out counts as none, so the collider falls back to its own static
  // body.
  if (rb && (rb->IsDestroyPending() || !rb->IsAlive())) rb = nullptr;
  b2Body* body = rb ? rb->EnsureBody() : nullptr;
  if (rb && !body) rb = nullptr;
  if (!rb) {
    const glm::mat4& m = transform()->localToWorldMatrix();
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position.Set(m[3][0], m[3][1]);
    def.angle = std::atan2(m[0][1], m[0][0]);
    ownBody_ = world_->world().CreateBody(&def);
    body = ownBody_;
  }
  attached_ = rb;
  builtToBody_ = ComputeToBody(rb, body);
  relStamp_ = transform()->changeStamp();
  // Set just around CreateShapes; AddShape ignores calls made at other times.
  building_ = body;
  CreateShapes(builtToBody_);
  building_ = nullptr;
  if (rb) rb->RefreshMass();
}

void Collider2D::AddShape(const b2Shape& shape) {
  if (building_ == nullptr) return;
  b2FixtureDef def;
  def.shape = &shape;
  def.isSensor = isTrigger_;
  // Triggers add no mass; solid shapes share the body's mass by area.
  def.density = isTrigger_ ? 0.0f : std::fmax(density_, 0.0f);
  def.friction = friction();
  def.restitution = bounciness();
  // Lets code that holds a fixture find its collider again.
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  // CreateFixture clones the shape, so callers may pass a local one.
  fixtures_.push_back(building_->CreateFixture(&def));
}

void Collider2D::SyncWithTransform() {
  if (!live_ || (fixtures_.empty() && ownBody_ == nullptr)) return;
  if (gameObject()->layer() != layer_) {
    layer_ = gameObject()->layer();
    for (b2Fixture* f : fixtures_) f->Refilter();
  }
  const std::uint64_t stamp = transform()->changeStamp();
  if (stamp == relStamp_) return;
  // Stored before the comparison, so a collider marked dirty below is not examined again until it
  // moves.
  relStamp_ = stamp;
  b2Body* body = ownBody_ ? ownBody_ : (attached_ ? attached_->body() : nullptr);
  if (body == nullptr) return;
  const Affine2D rel = ComputeToBody(attached_, body);
  // Float error grows with distance from the origin: at (100, 50) the tolerance is 0.0151.
  const float tol =
      1e-4f * (1.0f + std::fabs(body->GetPosition().x) + std::fabs(body->GetPosition().y));
  // The comparison is with the built placement, so slow drift adds up until it triggers a rebuild.
  if (!rel.NearlyEquals(builtToBody_, tol)) {
    if (world_) world_->MarkDirty(this);
    return;
  }
  // For a static body, moving or turning leaves the relative map unchanged, so shifting the body
  // is enough.
  if (ownBody_) {
    const glm::mat4& m = transform()->localToWorldMatrix();
    ownBody_->SetTransform(b2Vec2(m[3][0], m[3][1]), std::atan2(m[0][1], m[0][0]));
  }
}

void Collider2D::MarkSynced() {
  // Accepts the current stamp as handled for attached colliders; one with its own static body must
  // still notice the move.
  if (attached_ != nullptr) relStamp_ = transform()->changeStamp();
}

bool Collider2D::OverlapPoint(const glm::vec2& p) const {
  for (b2Fixture* f : fixtures_)
    if (f->TestPoint(b2Vec2(p.x, p.y))) return true;
  return false;
}

glm::vec2 Collider2D::boundsMin() const {
  if (fixtures_.empty()) return glm::vec2(0.0f);
  // Starting at infinity lets the first box replace it; having no fixtures was answered with zero
  // above.
  glm::vec2 lo(INFINITY);
  for (b2Fixture* f : fixtures_)
    for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) {
      b2AABB box;
      f->GetShape()->ComputeAABB(&box, f->GetBody()->GetTransform(), i);
      lo = glm::min(lo, glm::vec2(box.lowerBound.x, box.lowerBound.y));
    }
  return lo;
}

glm::vec2 Collider2D::boundsMax() const {
  if (fixtures_.empty()) return glm::vec2(0.0f);
  glm::vec2 hi(-INFINITY);
  for (b2Fixture* f : fixtures_)
    for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) {
      b2AABB box;
      f->GetShape()->ComputeAABB(&box, f->GetBody()->GetTransform(), i);
      hi = glm::max(hi, glm::vec2(box.upperBound.x, box.upperBound.y));
    }
  return hi;
}

}  // namespace engine
