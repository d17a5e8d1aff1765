/*
 * Runs coroutines that belong to components. Start wraps a Routine in a shared record and runs it
 * up to its first wait; each awaitable notes in that record what it waits for, and Tick, called
 * with a phase, resumes the records that Ready accepts. Finish destroys the frame, stops an
 * awaited child and wakes a waiting parent. The record list and the resume depth are static and
 * shared, and finished records stay listed until Compact can drop them.
 */
#include "engine/core/Routine.h"

#include <exception>

#include "engine/core/AsyncOperation.h"
#include "engine/core/BlockPool.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineRunner.h"
#include "engine/core/Time.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
  try {
    // Rethrowing lets the handlers see the exception's type. It ends here in the log and does not
    // reach whoever resumed the routine.
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("routine stopped by an exception: ") + e.what());
  } catch (...) {
    Log::Error("routine stopped by an unknown exception");
  }
}

void* Routine::promise_type::operator new(std::size_t bytes) {
  return BlockPool::Allocate(bytes);
}

void Routine::promise_type::operator delete(void* frame, std::size_t bytes) noexcept {
  BlockPool::Free(frame, bytes);
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

bool Routine::await_suspend(Handle parent) {
  RoutineRecord* parentRecord = parent.promise().record;
  // The child gets the parent's owner, so StopOwner ends both, and it runs at once up to its first
  // wait.
  auto child = RoutineRunner::Start(parentRecord->owner, std::move(*this));
  if (!child || child->done) return false;  // finished at once: carry on without waiting
  parentRecord->wait = RoutineWait{WaitKind::Routine, Time::frameCount()};
  parentRecord->wait.child = child;
  child->waitingParent = parentRecord->self;
  return true;
}

bool RoutineHandle::running() const {
  return record_ && !record_->done;
}

// Waits for a routine that is already under way. waitingParent holds one parent, the latest to
// wait; an earlier one is still picked up by Ready, which sees that the child is done.
void RoutineHandle::await_suspend(Routine::Handle parent) const {
  RoutineRecord* parentRecord = parent.promise().record;
  parentRecord->wait = RoutineWait{WaitKind::Routine, Time::frameCount()};
  parentRecord->wait.child = record_;
  record_->waitingParent = parentRecord->self;
}

namespace {
RoutineWait& WaitOf(Routine::Handle h) {
  return h.promise().record->wait;
}
}  // namespace

void NextFrame::await_suspend(Routine::Handle h) const {
  WaitOf(h) = RoutineWait{WaitKind::NextFrame, Time::frameCount()};
}

void Seconds::await_suspend(Routine::Handle h) const {
  // Waiting 0.5 seconds from time 10 sets the limit to 10.5; the routine resumes on the first
  // later frame at or past it.
  WaitOf(h) =
      RoutineWait{WaitKind::ScaledSeconds, Time::frameCount(), Time::timeAsDouble() + seconds};
}

void SecondsRealtime::await_suspend(Routine::Handle h) const {
  WaitOf(h) = RoutineWait{WaitKind::RealtimeSeconds, Time::frameCount(),
                          Time::unscaledTimeAsDouble() + seconds};
}

void Until::await_suspend(Routine::Handle h) const {
  WaitOf(h) = RoutineWait{WaitKind::Predicate, Time::frameCount()};
  WaitOf(h).predicate = predicate;
}

void EndOfFrame::await_suspend(Routine::Handle h) const {
  WaitOf(h) = RoutineWait{WaitKind::EndOfFrame, Time::frameCount()};
}

void WaitForFixedUpdate::await_suspend(Routine::Handle h) const {
  WaitOf(h) = RoutineWait{WaitKind::FixedUpdate, Time::frameCount()};
}

bool Await::await_ready() const {
  // A missing operation counts as finished, so the routine carries on without suspending.
  return !operation || operation->isDone();
}

void Await::await_suspend(Routine::Handle h) const {
  WaitOf(h) = RoutineWait{WaitKind::Async, Time::frameCount()};
  WaitOf(h).operation = operation;
}

// ---------------------------------------------------------------------------------------------

std::vector<std::shared_ptr<RoutineRecord>>& RoutineRunner::records() {
  static std::vector<std::shared_ptr<RoutineRecord>> list;
  return list;
}

int& RoutineRunner::depth() {
  static int d = 0;
  return d;
}

// Returns null for an invalid routine; otherwise the record may already be done on return. With a
// null owner the routine gets this first run, and the next Tick to reach it finishes it.
std::shared_ptr<RoutineRecord> RoutineRunner::Start(Component* owner, Routine routine) {
  if (!routine.valid()) return nullptr;
  auto record = std::allocate_shared<RoutineRecord>(PoolAllocator<RoutineRecord>());
  record->handle = routine.Release();
  // Must be set before Resume, because the awaitables find their record through the promise.
  record->handle.promise().record = record.get();
  record->self = record;
  record->owner = owner;
  record->ownerLife = owner ? owner->lifeToken() : nullptr;
  records().push_back(record);
  Resume(record);
  return record;
}

// The running flag refuses a nested resume of the same routine, and the depth holds Compact back
// while a body runs.
void RoutineRunner::Resume(const std::shared_ptr<RoutineRecord>& record) {
  if (record->done || record->running) return;
  // Cleared before the body runs, since the body writes its next wait here.
  record->wait = RoutineWait{};
  record->running = true;
  ++depth();
  record->handle.resume();
  --depth();
  record->running = false;
  // A stop asked for while the body was running takes effect now that it has suspended; destroying
  // a running frame is undefined.
  if (record->handle.done() || record->stopRequested) Finish(record);
}

void RoutineRunner::Finish(const std::shared_ptr<RoutineRecord>& record) {
  if (record->done) return;
  // Set first, so that calls coming back through a child or parent return at once. If A waits for
  // B and A is stopped, B is stopped in turn, finds A done and does not resume it.
  record->done = true;
  if (record->handle) {
    record->handle.destroy();
    record->handle = {};
  }
  // Copied out because the next line clears the wait that holds it.
  auto child = record->wait.child;
  record->wait = RoutineWait{};
  if (child) Stop(child);  // a stopped parent takes its awaited child with it
  if (auto parent = record->waitingParent.lock()) {
    // The parent goes on at once, without waiting for a Tick, provided it still waits for this
    // very record and its owner is alive.
    if (!parent->done && parent->wait.kind == WaitKind::Routine &&
        parent->wait.child.get() == record.get() && parent->ownerLife && parent->ownerLife->alive) {
      parent->wait.child.reset();
      Resume(parent);
    }
  }
}

// The frame test makes timed waits last at least until a later frame, even for 0 seconds.
// End-of-frame and fixed-update waits have no such test and can end in the frame they began. A
// predicate is called only after the phase and frame tests pass.
bool RoutineRunner::Ready(const RoutineRecord& r, Phase phase) {
  const int frame = Time::frameCount();
  switch (r.wait.kind) {
    case WaitKind::None:
      return phase == Phase::AfterUpdate;
    case WaitKind::NextFrame:
      return phase == Phase::AfterUpdate && r.wait.frame < frame;
    case WaitKind::ScaledSeconds:
      return phase == Phase::AfterUpdate && r.wait.frame < frame &&
             Time::timeAsDouble() >= r.wait.until - 1e-6;
    case WaitKind::RealtimeSeconds:
      return phase == Phase::AfterUpdate && r.wait.frame < frame &&
             Time::unscaledTimeAsDouble() >= r.wait.until - 1e-6;
    case WaitKind::Predicate:
      return phase == Phase::AfterUpdate && r.wait.frame < frame && r.wait.predicate();
    case WaitKind::EndOfFrame:
      return phase == Phase::EndOfFrame;
    case WaitKind::FixedUpdate:
      return phase == Phase::AfterFixedUpdate;
    case WaitKind::Routine:
      return phase == Phase::AfterUpdate && (!r.wait.child || r.wait.child->done);
    case WaitKind::Async:
      return phase == Phase::AfterUpdate && (!r.wait.operation || r.wait.operation->isDone());
  }
  return false;
}

void RoutineRunner::Tick(Phase phase) {
  auto& list = records();
  // Routines started during this pass lie beyond count and wait for the next Tick. The second
  // bound covers a list that has become shorter meanwhile.
  const std::size_t count = list.size();
  for (std::size_t i = 0; i < count && i < list.size(); ++i) {
    // A copy, because a resumed routine may start others and move the list's storage.
    std::shared_ptr<RoutineRecord> r = list[i];
    if (r->done) continue;
    if (!r->ownerLife || !r->ownerLife->alive) {
      Finish(r);
      continue;
    }
    if (Ready(*r, phase)) Resume(r);
  }
  Compact();
}

void RoutineRunner::Stop(const std::shared_ptr<RoutineRecord>& record) {
  if (!record || record->done) return;
  // A routine that stops itself is only flagged here, and Resume finishes it once its body
  // suspends.
  if (record->running) {
    record->stopRequested = true;
    return;
  }
  Finish(record);
}

void RoutineRunner::StopOwner(const Component* owner) {
  auto& list = records();
  // The size is read afresh, as finishing a child can resume a parent that starts new routines.
  for (std::size_t i = 0; i < list.size(); ++i) {
    auto r = list[i];
    if (r->owner == owner) Stop(r);
  }
  Compact();
}

void RoutineRunner::StopAll() {
  auto& list = records();
  for (std::size_t i = 0; i < list.size(); ++i) Stop(list[i]);
  Compact();
}

std::size_t RoutineRunner::Count() {
  std::size_t n = 0;
  for (auto& r : records())
    if (!r->done) ++n;
  return n;
}

void RoutineRunner::Compact() {
  // While a routine body runs, a loop further up may be part way through the list, and erasing
  // would shift its index. Done records wait for a later call at depth 0.
  if (depth() > 0) return;
  std::erase_if(records(), [](const std::shared_ptr<RoutineRecord>& r) { return r->done; });
}

}  // namespace engine
