#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

class Component;
class AsyncOperation;
struct RoutineRecord;

// What a suspended routine waits for.
enum class WaitKind : std::uint8_t {
  None,
  NextFrame,
  ScaledSeconds,
  RealtimeSeconds,
  Predicate,
  EndOfFrame,
  FixedUpdate,
  Routine,
  Async,
};

struct RoutineWait {
  WaitKind kind = WaitKind::None;
  int frame = 0;     // frame in which the wait began
  double until = 0;  // target time for the timed waits
  std::function<bool()> predicate;
  std::shared_ptr<RoutineRecord> child;
  std::shared_ptr<AsyncOperation> operation;
};

// The return type of every routine (a C++20 coroutine). Create it by calling a coroutine
// function, then hand it to Component::StartCoroutine or co_await it inside another routine.
class Routine {
 public:
  struct promise_type {
    RoutineRecord* record = nullptr;
    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
    // Routines start and end all through a game: their frames come from a pool.
    static void* operator new(std::size_t bytes);
    static void operator delete(void* frame, std::size_t bytes) noexcept;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  Handle Release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }
  bool valid() const { return static_cast<bool>(handle_); }

  // Awaiting a routine runs it as a child of the awaiting routine's owner, at once up to its
  // first wait; the parent goes on when the child has finished.
  bool await_ready() const noexcept { return !handle_; }
  bool await_suspend(Handle parent);
  void await_resume() const noexcept {}

 private:
  Handle handle_;
};

// Names a running routine so it can be stopped or awaited.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::shared_ptr<RoutineRecord> record) : record_(std::move(record)) {}
  bool running() const;
  explicit operator bool() const { return running(); }
  const std::shared_ptr<RoutineRecord>& record() const { return record_; }

  bool await_ready() const noexcept { return !running(); }
  void await_suspend(Routine::Handle parent) const;
  void await_resume() const noexcept {}

 private:
  std::shared_ptr<RoutineRecord> record_;
};

// Awaitables. Each has a constructor on purpose: g++ 12 destroys the members of an aggregate
// temporary twice when it is built inside a co_await expression.
struct NextFrame {
  NextFrame() {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Waits the given seconds of scaled game time (never ends while the time scale is 0).
struct Seconds {
  explicit Seconds(float s) : seconds(s) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Waits the given seconds of unscaled time: runs on while the game is paused.
struct SecondsRealtime {
  explicit SecondsRealtime(float s) : seconds(s) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Checked at once and then once a frame after Update.
struct Until {
  explicit Until(std::function<bool()> p) : predicate(std::move(p)) {}
  std::function<bool()> predicate;
  bool await_ready() const { return predicate(); }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct EndOfFrame {
  EndOfFrame() {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct WaitForFixedUpdate {
  WaitForFixedUpdate() {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Waits until an asynchronous operation (a scene or asset load) is done.
struct Await {
  explicit Await(std::shared_ptr<AsyncOperation> op) : operation(std::move(op)) {}
  std::shared_ptr<AsyncOperation> operation;
  bool await_ready() const;
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

}  // namespace engine
