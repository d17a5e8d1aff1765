/*
 * Ties a component to a solver body: the fields hold the settings, while the body, once made,
 * holds the motion. EnsureBody makes it on first need; setters then push a single value or go
 * through ApplySettingsToBody, RefreshMass and UpdateEnabled. Getters never create a body and fall
 * back to the fields, the transform or zero. Angles are degrees at the interface and radians in
 * the solver. syncedStamp is taken whenever body and object have been brought to the same pose
 * here, so it must follow the transform write.
 */
#include "engine/physics2d/Rigidbody2D.h"

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/PhysicsWorld2D.h"
#include "engine/serial/FieldVisitor.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Rigidbody2D);

namespace {
b2BodyType ToB2(RigidbodyType2D t) {
  switch (t) {
    case RigidbodyType2D::Kinematic:
      return b2_kinematicBody;
    case RigidbodyType2D::Static:
      return b2_staticBody;
    default:
      return b2_dynamicBody;
  }
}
b2Vec2 V(const glm::vec2& v) {
  return {v.x, v.y};
}
glm::vec2 G(const b2Vec2& v) {
  return {v.x, v.y};
}
}  // namespace

// Covers a component that goes away without OnDestroy having cleared world_.
Rigidbody2D::~Rigidbody2D() {
  if (world_) world_->Remove(this);
}

// Drops both pointers without calling into the world or destroying the body. A later EnsureBody
// starts over with whatever Instance returns.
void Rigidbody2D::ForgetWorld() {
  body_ = nullptr;
  world_ = nullptr;
}

void Rigidbody2D::Visit(FieldVisitor& v) {
  Field(v, "bodyType", bodyType_);
  Field(v, "mass", mass_);
  Field(v, "useAutoMass", useAutoMass_);
  Field(v, "gravityScale", gravityScale_);
  Field(v, "drag", drag_);
  Field(v, "angularDrag", angularDrag_);
  Field(v, "freezeRotation", freezeRotation_);
  Field(v, "simulated", simulated_);
  Field(v, "continuousCollision", continuousCollision_);
  Field(v, "allowSleep", allowSleep_);
  if (v.IsReading()) {
    // The negated test also catches NaN, which `mass_ <= 0` would let through.
    if (!(mass_ > 0.0f)) mass_ = 1.0f;
    ApplySettingsToBody();
  }
}

// Returns null when there is no world or no object, so callers must test the result. world_ is
// used again further down, so Add has to set it.
b2Body* Rigidbody2D::EnsureBody() {
  if (body_) return body_;
  if (world_ == nullptr) {
    PhysicsWorld2D* w = PhysicsWorld2D::Instance();
    if (w == nullptr || gameObject() == nullptr) return nullptr;
    w->Add(this);
  }
  const glm::mat4& m = transform()->localToWorldMatrix();
  b2BodyDef def;
  def.type = ToB2(bodyType_);
  // Column 3 of the matrix is the position. Column 0 is the object's x axis in the world, so its
  // atan2 is the turn about z: an axis of (0, 1) gives 90 degrees.
  def.position.Set(m[3][0], m[3][1]);
  def.angle = std::atan2(m[0][1], m[0][0]);
  def.enabled = live_ && simulated_;
  body_ = world_->world().CreateBody(&def);
  body_->GetUserData().pointer = reinterpret_cast<uintptr_t>(this);
  syncedStamp = transform()->changeStamp();
  ApplySettingsToBody();
  return body_;
}

// RefreshMass has to come after SetType and SetFixedRotation: Box2D resets the mass data when
// either changes, which would undo a mass set earlier.
void Rigidbody2D::ApplySettingsToBody() {
  if (!body_) return;
  if (body_->GetType() != ToB2(bodyType_)) body_->SetType(ToB2(bodyType_));
  body_->SetGravityScale(gravityScale_);
  // fmax returns the other operand for NaN, so negative and NaN damping both become 0.
  body_->SetLinearDamping(std::fmax(0.0f, drag_));
  body_->SetAngularDamping(std::fmax(0.0f, angularDrag_));
  body_->SetFixedRotation(freezeRotation_);
  body_->SetBullet(continuousCollision_);
  body_->SetSleepingAllowed(allowSleep_);
  RefreshMass();
  UpdateEnabled();
}

void Rigidbody2D::RefreshMass() {
  if (!body_ || body_->GetType() != b2_dynamicBody) return;
  body_->ResetMassData();  // from the solid shapes' densities
  b2MassData md;
  body_->GetMassData(&md);
  // Auto mass keeps what the shapes add up to; without a solid shape it falls through to mass_.
  if (useAutoMass_ && md.mass > 0.0f) return;
  b2MassData out;
  out.mass = mass_;
  if (md.mass > 0.0f) {
    // Box2D gives and takes inertia about the body's origin. The offset's share is taken out, the
    // rest scaled with the mass, and the offset put back for the new mass. Shape mass 2, I 10 and
    // a center 1 away become, for mass 4, (10 - 2) * 2 + 4 = 20.
    const float c2 = b2Dot(md.center, md.center);
    const float aboutCenter = (md.I - md.mass * c2) * (mass_ / md.mass);
    out.center = md.center;
    out.I = aboutCenter + mass_ * c2;
  } else {
    // No solid shape: behave like a unit square.
    out.center.SetZero();
    // A square of side 1 has inertia m * (1 + 1) / 12 = m / 6 about its center.
    out.I = mass_ / 6.0f;
  }
  body_->SetMassData(&out);
}

void Rigidbody2D::UpdateEnabled() {
  if (!body_) return;
  const bool on = live_ && simulated_;
  if (body_->IsEnabled() != on) body_->SetEnabled(on);
}

void Rigidbody2D::Awake() {
  EnsureBody();
}

void Rigidbody2D::OnEnable() {
  // Set first, because EnsureBody reads it for a new body's enabled flag; UpdateEnabled covers a
  // body that Awake already made.
  live_ = true;
  if (EnsureBody()) {
    // Colliders that were static on their own (or on a parent's body) move over to this body.
    for (Collider2D* c : GetComponentsInChildren<Collider2D>(true))
      if (c->attachedRigidbody() != this && c->GetComponentInParent<Rigidbody2D>() == this)
        world_->MarkDirty(c);
    UpdateEnabled();
  }
}

void Rigidbody2D::OnDisable() {
  live_ = false;
  UpdateEnabled();
}

void Rigidbody2D::OnDestroy() {
  live_ = false;
  if (world_) world_->Remove(this);
  // Keeps the destructor from removing this body a second time.
  world_ = nullptr;
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  bodyType_ = type;
  ApplySettingsToBody();
}

void Rigidbody2D::SetIsKinematic(bool value) {
  SetBodyType(value ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
}

void Rigidbody2D::SetSimulated(bool value) {
  simulated_ = value;
  UpdateEnabled();
}

// With auto mass the solver's value can differ from mass_.
float Rigidbody2D::mass() const {
  if (body_ && body_->GetType() == b2_dynamicBody) return body_->GetMass();
  return mass_;
}

// Zero, negative and NaN are ignored. With auto mass and a solid shape the value is stored, but
// the body keeps its shapes' mass.
void Rigidbody2D::SetMass(float value) {
  if (!(value > 0.0f)) return;
  mass_ = value;
  RefreshMass();
}

// GetInertia is about the body's origin; taking off mass times squared center distance leaves the
// inertia about the center of mass.
float Rigidbody2D::inertia() const {
  if (!body_) return 0.0f;
  const b2Vec2 c = body_->GetLocalCenter();
  return body_->GetInertia() - body_->GetMass() * b2Dot(c, c);
}

glm::vec2 Rigidbody2D::centerOfMass() const {
  return body_ ? G(body_->GetLocalCenter()) : glm::vec2(0);
}
glm::vec2 Rigidbody2D::worldCenterOfMass() const {
  return body_ ? G(body_->GetWorldCenter()) : glm::vec2(transform()->position());
}

void Rigidbody2D::SetGravityScale(float value) {
  gravityScale_ = value;
  if (body_) body_->SetGravityScale(value);
}

void Rigidbody2D::SetDrag(float value) {
  drag_ = value;
  if (body_) body_->SetLinearDamping(std::fmax(0.0f, value));
}

void Rigidbody2D::SetAngularDrag(float value) {
  angularDrag_ = value;
  if (body_) body_->SetAngularDamping(std::fmax(0.0f, value));
}

void Rigidbody2D::SetFreezeRotation(bool value) {
  freezeRotation_ = value;
  if (body_) {
    // Box2D recomputes the mass from the shapes here, so RefreshMass must put a mass set by hand
    // back.
    body_->SetFixedRotation(value);
    RefreshMass();
  }
}

glm::vec2 Rigidbody2D::velocity() const {
  return body_ ? G(body_->GetLinearVelocity()) : glm::vec2(0.0f);
}

void Rigidbody2D::SetVelocity(const glm::vec2& v) {
  if (EnsureBody() && std::isfinite(v.x) && std::isfinite(v.y)) body_->SetLinearVelocity(V(v));
}

float Rigidbody2D::angularVelocity() const {
  return body_ ? body_->GetAngularVelocity() * Mathf::Rad2Deg : 0.0f;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  if (EnsureBody() && std::isfinite(degreesPerSecond))
    body_->SetAngularVelocity(degreesPerSecond * Mathf::Deg2Rad);
}

glm::vec2 Rigidbody2D::position() const {
  return body_ ? G(body_->GetPosition()) : glm::vec2(transform()->position());
}

// Moves body and object together and keeps the object's z.
void Rigidbody2D::SetPosition(const glm::vec2& p) {
  if (!EnsureBody() || !std::isfinite(p.x) || !std::isfinite(p.y)) return;
  body_->SetTransform(V(p), body_->GetAngle());
  const float z = transform()->position().z;
  transform()->SetPosition({p.x, p.y, z});
  syncedStamp = transform()->changeStamp();
}

// The body's angle is not wrapped and can pass 360 after full turns; without a body the result
// lies within -180 to 180.
float Rigidbody2D::rotation() const {
  if (body_) return body_->GetAngle() * Mathf::Rad2Deg;
  const glm::mat4& m = transform()->localToWorldMatrix();
  return std::atan2(m[0][1], m[0][0]) * Mathf::Rad2Deg;
}

void Rigidbody2D::SetRotation(float degrees) {
  if (!EnsureBody() || !std::isfinite(degrees)) return;
  const float rad = degrees * Mathf::Deg2Rad;
  body_->SetTransform(body_->GetPosition(), rad);
  // The object gets a pure turn about z, replacing any tilt about x or y.
  transform()->SetRotation(glm::angleAxis(rad, glm::vec3(0, 0, 1)));
  syncedStamp = transform()->changeStamp();
}

glm::vec2 Rigidbody2D::GetPointVelocity(const glm::vec2& worldPoint) const {
  return body_ ? G(body_->GetLinearVelocityFromWorldPoint(V(worldPoint))) : glm::vec2(0.0f);
}

// An impulse changes velocity at once (2 on a mass of 4 adds 0.5); a force is gathered and acts
// over the next step. The `true` wakes a sleeping body.
void Rigidbody2D::AddForce(const glm::vec2& force, ForceMode2D mode) {
  if (!EnsureBody() || !simulated_ || !std::isfinite(force.x) || !std::isfinite(force.y)) return;
  if (mode == ForceMode2D::Impulse) {
    body_->ApplyLinearImpulseToCenter(V(force), true);
  } else {
    body_->ApplyForceToCenter(V(force), true);
  }
}

// A push whose line misses the center of mass also turns the body.
void Rigidbody2D::AddForceAtPosition(const glm::vec2& force, const glm::vec2& worldPoint,
                                     ForceMode2D mode) {
  if (!EnsureBody() || !simulated_ || !std::isfinite(force.x) || !std::isfinite(force.y) ||
      !std::isfinite(worldPoint.x) || !std::isfinite(worldPoint.y))
    return;
  if (mode == ForceMode2D::Impulse) {
    body_->ApplyLinearImpulse(V(force), V(worldPoint), true);
  } else {
    body_->ApplyForce(V(force), V(worldPoint), true);
  }
}

// Turns the direction by the body's angle and leaves the checks to AddForce. At 90 degrees a local
// (1, 0) pushes along world (0, 1).
void Rigidbody2D::AddRelativeForce(const glm::vec2& localForce, ForceMode2D mode) {
  if (!EnsureBody()) return;
  AddForce(G(body_->GetWorldVector(V(localForce))), mode);
}

// Torque goes to the solver as given, with no degree conversion, unlike angular velocity.
void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  if (!EnsureBody() || !simulated_ || !std::isfinite(torque)) return;
  if (mode == ForceMode2D::Impulse) {
    body_->ApplyAngularImpulse(torque, true);
  } else {
    body_->ApplyTorque(torque, true);
  }
}

// False without a body; unlike WakeUp and Sleep, asking does not create one.
bool Rigidbody2D::IsAwake() const {
  return body_ && body_->IsAwake();
}
void Rigidbody2D::WakeUp() {
  if (EnsureBody()) body_->SetAwake(true);
}
// Box2D also clears velocities and gathered forces when a body is put to sleep.
void Rigidbody2D::Sleep() {
  if (EnsureBody()) body_->SetAwake(false);
}

}  // namespace engine
