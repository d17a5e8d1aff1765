#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/AnalyticsService.h"

namespace engine {

class RecordQueue;

// The shipped analytics service. Each record becomes one JSON line
//   {"appId":..,"installId":..,"seq":..,"time":..,"kind":"state|action|lifecycle","name":..,"data":{..}}
// appended to a bounded queue file; a worker thread sends the oldest lines in batches (a POST of
// JSON Lines) to the collector address, forgets them once the collector answers 2xx, and after a
// failure waits before the next try, twice as long each time up to a limit. A full queue drops
// its oldest records. With no collector address nothing leaves the machine and the queue keeps
// the newest records. No call blocks the frame: the main thread only hands lines to the worker.
class QueuedAnalyticsService : public IAnalyticsService {
 public:
  using Clock = std::chrono::steady_clock;

  // What happened to one batch.
  struct BatchResult {
    std::size_t records = 0;
    int status = 0;
    bool delivered = false;
    std::string error;
  };

  struct Settings {
    std::filesystem::path queueFile;  // empty: the queue lives in memory only
    std::string collectorUrl;         // empty: nothing is sent
    std::string appId;
    std::string installId;
    std::filesystem::path logFile;  // for developers: every record, as sent, as it is made
    std::size_t maxRecords = 2000;
    std::size_t maxBytes = 512 * 1024;
    std::size_t batchSize = 50;
    std::chrono::milliseconds sendInterval{30000};  // queued records wait at most this long
    std::chrono::milliseconds firstRetry{5000};
    std::chrono::milliseconds maxRetry{10 * 60 * 1000};
    std::function<Clock::time_point()> clock;  // tests move time by hand; default: steady clock
    std::function<std::int64_t()> unixTime;    // the records' "time"; default: the system clock
    // What happened to each batch, on the main thread (at the start of a frame).
    std::function<void(const BatchResult&)> onBatch;
  };

  struct Stats {
    std::size_t queued = 0;   // waiting in the queue
    std::size_t sent = 0;     // delivered
    std::size_t dropped = 0;  // pushed out by newer records (or damaged on disk)
    std::size_t attempts = 0;
    std::size_t failures = 0;
    std::chrono::milliseconds retryDelay{0};  // current wait after a failure
  };

  explicit QueuedAnalyticsService(Settings settings);
  ~QueuedAnalyticsService() override;  // keeps what is unsent in the file and joins the worker

  void TrackState(const std::string& name, const AnalyticsData& data) override;
  void TrackAction(const std::string& name, const AnalyticsData& data) override;
  void LifecycleStart(const AnalyticsData& context) override;
  void LifecyclePause() override;
  void Flush() override;

  // Records from now on carry this install id.
  void SetInstallId(const std::string& installId);
  // Re-checks time-based work (tests call it after moving their clock).
  void Wake();
  // Waits until the worker has nothing to do before its next deadline; false on timeout.
  bool WaitIdle(std::chrono::milliseconds timeout = std::chrono::milliseconds(10000));
  Stats GetStats() const;

  // The line a record becomes (exposed for the developer log's readers and tests).
  static std::string FormatRecord(const std::string& appId, const std::string& installId,
                                  std::uint64_t seq, std::int64_t time, const std::string& kind,
                                  const std::string& name, const AnalyticsData& data);

 private:
  void Submit(const std::string& kind, const std::string& name, const AnalyticsData& data);
  void Loop();
  Clock::time_point Now() const;
  bool SendDue(Clock::time_point now) const;  // with mutex held
  void SendBatch();                           // without mutex held

  Settings settings_;
  std::unique_ptr<RecordQueue> queue_;  // worker only (and the constructor)
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::string> inbox_;  // bounded like the queue: a flood cannot fill memory
  std::string installId_;
  std::uint64_t seq_ = 0;
  bool flushRequested_ = false;
  bool stop_ = false;
  bool idle_flag_ = false;
  std::size_t queuedCount_ = 0;
  Clock::time_point nextAttempt_{};   // not before (back-off)
  Clock::time_point firstWaiting_{};  // when the oldest unsent record of this run arrived
  bool waiting_ = false;
  Stats stats_;
  std::thread thread_;
};

}  // namespace engine
