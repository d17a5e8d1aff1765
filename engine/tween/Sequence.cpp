/*
 * Builds a timeline through a chainable handle that passes each call to the SequenceCore. Once the
 * sequence is killed or completed, calls do nothing but still return the handle.
 */
#include "engine/tween/Sequence.h"

namespace engine {

std::shared_ptr<SequenceCore> Sequence::LiveSeq() const {
  if (!IsActive()) return nullptr;
  return seq_.lock();
}

Sequence& Sequence::Append(const Tween& tween) {
  if (auto s = LiveSeq()) s->Insert(s->end(), tween.Live());
  return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
  if (auto s = LiveSeq()) s->Insert(s->lastStart(), tween.Live());
  return *this;
}

Sequence& Sequence::Insert(float at, const Tween& tween) {
  if (auto s = LiveSeq()) s->Insert(at, tween.Live());
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (auto s = LiveSeq()) {
    // SetEnd leaves duration alone, so it is copied afterwards. The last start stays put too, so a
    // Join after an interval still lines up with the item before it.
    s->SetEnd(s->end() + std::max(0.0f, seconds));
    s->duration = s->end();
  }
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  if (auto s = LiveSeq()) s->InsertCallback(s->end(), std::move(fn));
  return *this;
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> fn) {
  if (auto s = LiveSeq()) s->InsertCallback(at, std::move(fn));
  return *this;
}

}  // namespace engine
