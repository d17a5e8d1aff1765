#pragma once

#include <memory>

#include "engine/tween/Tween.h"
#include "engine/tween/ValueTween.h"

namespace engine {

// A tween handle that names the tweened value's type (what From() takes best).
template <class T>
class TweenOf : public Tween {
 public:
  TweenOf() = default;
  explicit TweenOf(std::shared_ptr<ValueTween<T>> core) : Tween(core) {}
};

}  // namespace engine
