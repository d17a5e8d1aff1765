#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace engine {

// One background thread running posted tasks in order. Stop (or the destructor) lets the task
// in progress finish, drops the rest and joins.
class WorkerThread {
 public:
  WorkerThread();
  ~WorkerThread();
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;

  void Post(std::function<void()> task);
  void Stop();
  // Waits until every task posted so far has run; false when `timeout` passed first.
  bool WaitIdle(std::chrono::milliseconds timeout);

 private:
  void Loop();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::function<void()>> tasks_;
  bool running_ = false;  // a task is executing
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace engine
