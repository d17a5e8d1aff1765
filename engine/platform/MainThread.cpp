/*
 * Keeps one mutex-guarded queue for the process. Other threads add calls with Post, and the engine
 * system registered here runs them as each frame begins and clears them when a run starts or ends.
 */
#include "engine/platform/MainThread.h"

#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/EngineSystem.h"

namespace engine {

namespace {

struct Queue {
  std::mutex mutex;
  std::vector<std::function<void()>> pending;
  // Whichever thread first touches the queue counts as the main one until Reset records its own
  // caller.
  std::thread::id mainId = std::this_thread::get_id();
};

Queue& Q() {
  static Queue q;
  return q;
}

// Runs the posted calls before input, so a result is seen by the whole frame.
class MainThreadSystem : public EngineSystem {
 public:
  ~MainThreadSystem() override { MainThread::Reset(); }
  int order() const override { return -100; }
  void BeginFrame() override { MainThread::RunPending(); }
};

[[maybe_unused]] const bool registered = Application::RegisterSystem([](const ApplicationOptions&) {
  MainThread::Reset();
  return std::make_unique<MainThreadSystem>();
});

}  // namespace

void MainThread::Post(std::function<void()> fn) {
  if (!fn) return;
  std::lock_guard lock(Q().mutex);
  Q().pending.push_back(std::move(fn));
}

void MainThread::RunPending() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(Q().mutex);
    // Swapping lets the calls run without the lock, so one may Post again without deadlock; that
    // new call waits for the next RunPending.
    batch.swap(Q().pending);
  }
  for (auto& fn : batch) fn();
}

void MainThread::Reset() {
  std::lock_guard lock(Q().mutex);
  Q().pending.clear();
  Q().mainId = std::this_thread::get_id();
}

bool MainThread::IsMainThread() {
  std::lock_guard lock(Q().mutex);
  return Q().mainId == std::this_thread::get_id();
}

}  // namespace engine
