#pragma once

#include <functional>
#include <memory>

#include "engine/tween/SequenceCore.h"
#include "engine/tween/Tween.h"

namespace engine {

// A handle to a timeline of tweens, intervals and callbacks (made with Tweens::Sequence()).
// A tween added to a sequence is run by it from then on; its own delay and loops count, endless
// loops become one.
class Sequence : public Tween {
 public:
  Sequence() = default;
  explicit Sequence(std::shared_ptr<SequenceCore> core) : Tween(core), seq_(core) {}

  // After everything added so far.
  Sequence& Append(const Tween& tween);
  // At the same time as the item added last.
  Sequence& Join(const Tween& tween);
  // At `at` seconds from the start.
  Sequence& Insert(float at, const Tween& tween);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> fn);
  Sequence& InsertCallback(float at, std::function<void()> fn);

 private:
  std::shared_ptr<SequenceCore> LiveSeq() const;
  std::weak_ptr<SequenceCore> seq_;
};

}  // namespace engine
