#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Color.h"
#include "engine/render/Renderer.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {

class Sprite;

// A simple emitter: particles leave the object's position in a cone around `direction`
// (degrees, 90 = up), fall with gravity, shrink or grow and fade from startColor to endColor,
// drawn as the sprite (or plain squares). Runs on game time, from its own seeded random stream
// so the same scene always makes the same particles. A system that does not loop stops by
// itself once its duration is over and its last particle has died.
class ParticleSystem : public Renderer {
 public:
  ENGINE_TYPE_NAME(ParticleSystem)
  ParticleSystem();
  ~ParticleSystem() override;
  void Visit(FieldVisitor& v) override;
  void Awake() override;
  void Update() override;

  void Play();
  // Stops emitting; the particles out live on unless `clear`.
  void Stop(bool clear = false);
  void Pause();
  void Clear();
  void Emit(int count);
  bool isPlaying() const { return state_ == State::Playing; }
  bool isStopped() const { return state_ == State::Stopped; }
  bool isPaused() const { return state_ == State::Paused; }
  bool isEmitting() const { return emitting_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }

  // Scene fields, by these names.
  float duration = 1;
  bool looping = true;
  bool playOnAwake = true;
  float startLifetime = 1;
  float startSpeedMin = 1, startSpeedMax = 2;
  float startSizeMin = 0.1f, startSizeMax = 0.2f;
  float endSizeScale = 1;  // size at the end of a life, as a fraction of the start size
  Color startColor = Color::white();
  Color endColor = Color(1, 1, 1, 0);
  float gravityModifier = 0;
  float emissionRate = 10;  // per second
  int burstCount = 0;       // at the start of every loop
  float direction = 90;
  float spreadAngle = 360;
  int maxParticles = 200;
  bool worldSpace = true;  // particles stay where they were emitted when the object moves
  std::uint32_t randomSeed = 1;
  Sprite* sprite = nullptr;

  Bounds bounds() const override;
  bool CullingRect(glm::vec2& min, glm::vec2& max) const override;
  void Draw(const RenderContext& context) override;

 private:
  enum class State { Stopped, Playing, Paused };
  struct Particle {
    glm::vec2 position;
    glm::vec2 velocity;
    float age = 0;
    float lifetime = 1;
    float size = 0.1f;
  };
  float Next();  // [0, 1)
  void Spawn();

  std::vector<Particle> particles_;
  State state_ = State::Stopped;
  bool emitting_ = false;
  float time_ = 0;
  float emitDebt_ = 0;
  std::uint32_t rng_ = 1;
};

}  // namespace engine
