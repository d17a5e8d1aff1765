#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

// Shared with every weak handle; flips to false when the object is really destroyed.
struct LifeToken {
  bool alive = true;
};

// Base of everything the engine owns and names: game objects, components, data assets.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  virtual const std::string& name() const { return name_; }
  virtual void SetName(std::string value) { name_ = std::move(value); }
  std::uint64_t GetInstanceID() const { return id_; }

  bool IsAlive() const { return life_->alive; }
  // Set by Destroy(); the object still exists until the end of the frame.
  bool IsDestroyPending() const { return destroyPending_; }
  const std::shared_ptr<LifeToken>& lifeToken() const { return life_; }

 protected:
  void MarkDead() { life_->alive = false; }
  bool destroyPending_ = false;

 private:
  friend class Lifecycle;
  std::string name_;
  std::uint64_t id_;
  std::shared_ptr<LifeToken> life_;
};

// Destroys a game object (with its children) or a single component at the end of the frame,
// or after `delay` seconds of game time. Destroying twice is harmless.
void Destroy(Object* object, float delay = 0.0f);
// Destroys at once; only for tear-down code and tests, never while the frame loop iterates.
void DestroyImmediate(Object* object);

}  // namespace engine
