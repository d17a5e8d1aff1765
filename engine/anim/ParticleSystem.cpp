/*
 * Simulates 2D particles on the CPU and draws each one as a quad. Play starts a run, and Update
 * carries it: it moves the living, removes the expired, then adds new ones through Emit and Spawn.
 * Draw and the two box methods only read the resulting list. Emitting is tracked apart from the
 * state, so a run that ends by itself stays in Playing until its last particle is gone.
 */
#include "engine/anim/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/serial/FieldVisitor.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(ParticleSystem);

ParticleSystem::ParticleSystem() = default;
ParticleSystem::~ParticleSystem() = default;

void ParticleSystem::Visit(FieldVisitor& v) {
  Renderer::Visit(v);
  Field(v, "duration", duration);
  Field(v, "looping", looping);
  Field(v, "playOnAwake", playOnAwake);
  Field(v, "startLifetime", startLifetime);
  Field(v, "startSpeedMin", startSpeedMin);
  Field(v, "startSpeedMax", startSpeedMax);
  Field(v, "startSizeMin", startSizeMin);
  Field(v, "startSizeMax", startSizeMax);
  Field(v, "endSizeScale", endSizeScale);
  Field(v, "startColor", startColor);
  Field(v, "endColor", endColor);
  Field(v, "gravityModifier", gravityModifier);
  Field(v, "emissionRate", emissionRate);
  Field(v, "burstCount", burstCount);
  Field(v, "direction", direction);
  Field(v, "spreadAngle", spreadAngle);
  Field(v, "maxParticles", maxParticles);
  Field(v, "worldSpace", worldSpace);
  Field(v, "randomSeed", randomSeed);
  Field(v, "sprite", sprite);
}

void ParticleSystem::Awake() {
  if (playOnAwake) Play();
}

// The state must not be zero, since shifting and xoring zero gives zero again; Play replaces a
// zero seed with 1.
float ParticleSystem::Next() {
  // xorshift32: small, fast and the same everywhere.
  std::uint32_t x = rng_;
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  rng_ = x;
  // The upper 24 bits fit a float exactly, so the largest result is 16777215/16777216, just below
  // 1.
  return static_cast<float>(x >> 8) / 16777216.0f;
}

// Resuming from a pause keeps the clock, emission debt and random stream. A fresh start resets all
// three before the burst draws from them, but leaves living particles in place.
void ParticleSystem::Play() {
  if (state_ == State::Paused) {
    state_ = State::Playing;
    return;
  }
  if (state_ == State::Playing && emitting_) return;
  state_ = State::Playing;
  emitting_ = true;
  time_ = 0;
  emitDebt_ = 0;
  rng_ = randomSeed != 0 ? randomSeed : 1u;
  Emit(burstCount);
}

// Update still moves and ages the remaining particles after this, because only Paused holds it
// back.
void ParticleSystem::Stop(bool clear) {
  emitting_ = false;
  state_ = State::Stopped;
  if (clear) Clear();
}

void ParticleSystem::Pause() {
  if (state_ == State::Playing) state_ = State::Paused;
}

void ParticleSystem::Clear() {
  particles_.clear();
}

void ParticleSystem::Spawn() {
  if (static_cast<int>(particles_.size()) >= std::max(maxParticles, 0)) return;
  Particle p;
  // Each particle draws angle, speed and size in that order; reordering them changes what a seed
  // produces. With direction 90 and spreadAngle 60 the angle lies between 60 and 120 degrees.
  const float angle = (direction + (Next() - 0.5f) * spreadAngle) * Mathf::Deg2Rad;
  const float speed = startSpeedMin + (startSpeedMax - startSpeedMin) * Next();
  const glm::vec3 origin = worldSpace ? transform()->position() : glm::vec3(0.0f);
  p.position = {origin.x, origin.y};
  p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
  // The floor keeps Draw from dividing by a zero lifetime.
  p.lifetime = std::max(startLifetime, 0.01f);
  p.size = startSizeMin + (startSizeMax - startSizeMin) * Next();
  particles_.push_back(p);
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) Spawn();
}

void ParticleSystem::Update() {
  if (state_ == State::Paused) return;
  const float dt = Time::deltaTime();
  const glm::vec2 gravity(0.0f, -9.81f * gravityModifier);
  for (auto& p : particles_) {
    p.age += dt;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
  }
  // Removing the expired before emitting frees their places under maxParticles for this frame's
  // new particles.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (emitting_ && dt > 0) {
    time_ += dt;
    // The fraction is carried over: at rate 10 and dt 0.25 the debt is 2.5, so two are emitted,
    // 0.5 stays, and the next such frame emits three.
    emitDebt_ += emissionRate * dt;
    const int n = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(n);
    Emit(n);
    if (time_ >= duration) {
      // The overshoot is kept, so 1.2 with a duration of 1 becomes 0.2. A zero duration must not
      // reach fmod, so it ends emission even when looping.
      if (looping && duration > 0) {
        time_ = std::fmod(time_, duration);
        Emit(burstCount);
      } else {
        emitting_ = false;
      }
    }
  }
  if (state_ == State::Playing && !emitting_ && particles_.empty()) state_ = State::Stopped;
}

Renderer::Bounds ParticleSystem::bounds() const {
  if (particles_.empty()) return {transform()->position(), glm::vec3(0.0f)};
  glm::vec2 lo(1e30f), hi(-1e30f);
  const glm::mat4& m = transform()->localToWorldMatrix();
  for (const auto& p : particles_) {
    glm::vec2 w = p.position;
    if (!worldSpace) {
      const glm::vec4 q = m * glm::vec4(p.position, 0.0f, 1.0f);
      w = {q.x, q.y};
    }
    lo = glm::min(lo, w - p.size);
    hi = glm::max(hi, w + p.size);
  }
  const glm::vec2 c = (lo + hi) * 0.5f, e = (hi - lo) * 0.5f;
  return {glm::vec3(c, transform()->position().z), glm::vec3(e, 0.0f)};
}

bool ParticleSystem::CullingRect(glm::vec2& min, glm::vec2& max) const {
  if (particles_.empty()) return false;
  // Each particle at its largest; local-space systems are boxed in their own space, then placed.
  const float grow = 0.5f * std::max(1.0f, endSizeScale);
  glm::vec2 lo(1e30f), hi(-1e30f);
  for (const auto& p : particles_) {
    lo = glm::min(lo, p.position - p.size * grow);
    hi = glm::max(hi, p.position + p.size * grow);
  }
  if (worldSpace) {
    min = lo;
    max = hi;
    return true;
  }
  const glm::mat4& m = transform()->localToWorldMatrix();
  // The bits of i pick the corner: 0 is (lo, lo), 1 (hi, lo), 2 (lo, hi), 3 (hi, hi). Rotation can
  // put the extremes at any of them, so all four are tried.
  for (int i = 0; i < 4; ++i) {
    const glm::vec4 w = m * glm::vec4((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, 0.0f, 1.0f);
    min = i == 0 ? glm::vec2(w) : glm::min(min, glm::vec2(w));
    max = i == 0 ? glm::vec2(w) : glm::max(max, glm::vec2(w));
  }
  return true;
}

void ParticleSystem::Draw(const RenderContext& ctx) {
  if (particles_.empty()) return;
  const glm::mat4 toPx =
      worldSpace ? ctx.worldToPixels : ctx.worldToPixels * transform()->localToWorldMatrix();
  // World-space positions hold only x and y, so depth comes from the object; in local space the
  // matrix supplies it.
  const float z = worldSpace ? transform()->position().z : 0.0f;
  const Texture* tex = nullptr;
  glm::vec2 uv0(0, 0), uv1(1, 1);
  if (sprite && sprite->texture()) {
    tex = sprite->texture().get();
    const RectInt r = sprite->rect();
    const float tw = static_cast<float>(tex->width()), th = static_cast<float>(tex->height());
    uv0 = {r.x / tw, r.y / th};
    uv1 = {(r.x + r.width) / tw, (r.y + r.height) / th};
  }
  const glm::vec2 uvs[4] = {{uv0.x, uv1.y}, {uv1.x, uv1.y}, {uv1.x, uv0.y}, {uv0.x, uv0.y}};
  for (const auto& p : particles_) {
    const float f = Mathf::Clamp01(p.age / p.lifetime);
    Color c = Color::Lerp(startColor, endColor, f);
    c.a *= ctx.alpha;
    if (c.a <= 0.0f) continue;
    // Half the current edge: size 0.2 with endSizeScale 3 gives 0.1 at birth, 0.2 at mid-life and
    // 0.3 at the end.
    const float h = 0.5f * p.size * (1.0f + (endSizeScale - 1.0f) * f);
    auto px = [&](float x, float y) {
      const glm::vec4 q = toPx * glm::vec4(p.position.x + x, p.position.y + y, z, 1.0f);
      return glm::vec2(q.x, q.y);
    };
    const glm::vec2 corners[4] = {px(-h, -h), px(h, -h), px(h, h), px(-h, h)};
    ctx.device.DrawQuad(tex, corners, uvs, c);
  }
}

}  // namespace engine
