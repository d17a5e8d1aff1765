/*
 * Turns tracking calls into JSON lines and delivers them in batches from a background thread.
 * Callers only format a record into inbox_ under mutex_; Loop moves it to the record queue and
 * decides when SendBatch posts to the collector. After construction only the worker touches the
 * record queue, so other code reads its size through queuedCount_ and the statistics. A record
 * leaves the queue on delivery or when limits force it out, so a failed batch is tried again
 * later.
 */
#include "engine/platform/QueuedAnalyticsService.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>

#include "engine/platform/HttpClient.h"
#include "engine/platform/MainThread.h"
#include "engine/platform/RecordQueue.h"

namespace engine {

QueuedAnalyticsService::QueuedAnalyticsService(Settings settings)
    : settings_(std::move(settings)), installId_(settings_.installId) {
  queue_ =
      std::make_unique<RecordQueue>(settings_.queueFile, settings_.maxRecords, settings_.maxBytes);
  stats_.dropped = queue_->Open();
  queuedCount_ = queue_->size();
  stats_.queued = queuedCount_;
  if (queuedCount_ > 0) {
    // Left from an earlier run: sent after the usual wait, unless flushed sooner.
    waiting_ = true;
    firstWaiting_ = Now();
  }
  // Started last, because Loop uses the queue and the counters set above, which were filled
  // without a lock.
  thread_ = std::thread([this] { Loop(); });
}

// Loop empties the inbox into the queue before it obeys stop_, so records submitted earlier are
// still stored. A send in progress is waited for, up to its time-out.
QueuedAnalyticsService::~QueuedAnalyticsService() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

QueuedAnalyticsService::Clock::time_point QueuedAnalyticsService::Now() const {
  return settings_.clock ? settings_.clock() : Clock::now();
}

// Gives one line per record: dump(-1) adds no line breaks, and those inside texts are escaped. The
// batch format depends on this. The ordered type keeps the fields in the sequence written here.
std::string QueuedAnalyticsService::FormatRecord(const std::string& appId,
                                                 const std::string& installId, std::uint64_t seq,
                                                 std::int64_t time, const std::string& kind,
                                                 const std::string& name,
                                                 const AnalyticsData& data) {
  nlohmann::ordered_json record;
  record["appId"] = appId;
  record["installId"] = installId;
  record["seq"] = seq;
  record["time"] = time;
  record["kind"] = kind;
  record["name"] = name;
  nlohmann::ordered_json fields = nlohmann::ordered_json::object();
  for (const auto& [k, v] : data.Entries()) fields[k] = v;
  record["data"] = std::move(fields);
  // Texts that are not valid UTF-8 are replaced rather than refused: a record is never lost.
  return record.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void QueuedAnalyticsService::Submit(const std::string& kind, const std::string& name,
                                    const AnalyticsData& data) {
  std::int64_t now = settings_.unixTime ? settings_.unixTime()
                                        : std::chrono::duration_cast<std::chrono::seconds>(
                                              std::chrono::system_clock::now().time_since_epoch())
                                              .count();
  {
    std::lock_guard lock(mutex_);
    // The number is assigned under the same lock as the append, so inbox order and seq agree even
    // with several callers.
    inbox_.push_back(FormatRecord(settings_.appId, installId_, ++seq_, now, kind, name, data));
    // Bounds memory while the worker is busy sending: with maxRecords 3, a fourth waiting record
    // pushes out the oldest.
    while (inbox_.size() > settings_.maxRecords) {
      inbox_.pop_front();
      ++stats_.dropped;
    }
    // Clearing this flag is also the wake signal: Loop's wait predicate tests it, so a
    // notification sent before the wait begins is not lost.
    idle_flag_ = false;
  }
  wake_.notify_one();
}

void QueuedAnalyticsService::TrackState(const std::string& name, const AnalyticsData& data) {
  Submit("state", name, data);
}

void QueuedAnalyticsService::TrackAction(const std::string& name, const AnalyticsData& data) {
  Submit("action", name, data);
}

void QueuedAnalyticsService::LifecycleStart(const AnalyticsData& context) {
  Submit("lifecycle", "start", context);
}

void QueuedAnalyticsService::LifecyclePause() {
  Submit("lifecycle", "pause", {});
}

void QueuedAnalyticsService::Flush() {
  {
    std::lock_guard lock(mutex_);
    // Stays set until a delivery empties the queue, so a backlog of several batches goes out one
    // after another without waiting for the interval.
    flushRequested_ = true;
    idle_flag_ = false;
  }
  wake_.notify_one();
}

// Affects later records only; those already submitted carry the previous id in their text.
void QueuedAnalyticsService::SetInstallId(const std::string& installId) {
  std::lock_guard lock(mutex_);
  installId_ = installId;
}

// Makes Loop look at the clock again. This matters with a clock from the settings, because the
// worker's sleep is measured in real time.
void QueuedAnalyticsService::Wake() {
  {
    std::lock_guard lock(mutex_);
    idle_flag_ = false;
  }
  wake_.notify_one();
}

// Idle means the inbox is stored and nothing is due now. Records may still be queued for a later
// send or a retry.
bool QueuedAnalyticsService::WaitIdle(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  return idle_.wait_for(lock, timeout, [this] { return idle_flag_ && inbox_.empty(); });
}

QueuedAnalyticsService::Stats QueuedAnalyticsService::GetStats() const {
  std::lock_guard lock(mutex_);
  return stats_;
}

// The caller must hold mutex_. The retry time is checked first, so neither a flush nor a full
// batch shortens the delay after a failure. With batchSize 10, ten records are due at once, while
// three wait for sendInterval from firstWaiting_.
bool QueuedAnalyticsService::SendDue(Clock::time_point now) const {
  if (settings_.collectorUrl.empty() || queuedCount_ == 0 || now < nextAttempt_) return false;
  return flushRequested_ || queuedCount_ >= settings_.batchSize ||
         (waiting_ && now >= firstWaiting_ + settings_.sendInterval);
}

void QueuedAnalyticsService::Loop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    if (!inbox_.empty()) {
      std::deque<std::string> lines;
      // Taking the whole inbox keeps the lock short: file work happens unlocked, and callers on
      // the main thread are not held up by it.
      lines.swap(inbox_);
      lock.unlock();
      std::size_t dropped = 0;
      for (const auto& line : lines) {
        std::size_t made = 0;
        if (!queue_->Push(line, &made)) ++dropped;
        dropped += made;
      }
      if (!settings_.logFile.empty()) {
        std::ofstream log(settings_.logFile, std::ios::binary | std::ios::app);
        for (const auto& line : lines) log << line << '\n';
      }
      const Clock::time_point now = Now();
      lock.lock();
      stats_.dropped += dropped;
      queuedCount_ = queue_->size();
      stats_.queued = queuedCount_;
      // The interval counts from the first waiting record; later ones do not push the send back.
      if (!waiting_ && queuedCount_ > 0) {
        waiting_ = true;
        firstWaiting_ = now;
      }
      // More records may have arrived while the lock was open, so the inbox is checked again
      // before stopping or sending.
      continue;
    }
    if (stop_) break;
    const Clock::time_point now = Now();
    if (SendDue(now)) {
      // SendBatch blocks on the network and takes mutex_ itself, so the lock must be released
      // here.
      lock.unlock();
      SendBatch();
      lock.lock();
      continue;
    }
    idle_flag_ = true;
    idle_.notify_all();
    // Sleep until the next thing that could make a send due, or until told.
    Clock::time_point until = Clock::time_point::max();
    if (!settings_.collectorUrl.empty() && queuedCount_ > 0) {
      until = waiting_ ? firstWaiting_ + settings_.sendInterval : until;
      if (flushRequested_ || queuedCount_ >= settings_.batchSize) until = nextAttempt_;
      // A retry delay outranks the other times: if a flush is pending but nextAttempt_ is 4
      // seconds away, the worker sleeps those 4 seconds.
      until = std::max(until, nextAttempt_);
    }
    // The maximum stands for no deadline. It has its own branch because subtracting the current
    // time from it could overflow.
    if (until == Clock::time_point::max()) {
      wake_.wait(lock, [this] { return stop_ || !idle_flag_; });
    } else {
      const auto wait = std::max(until - now, Clock::duration(std::chrono::milliseconds(1)));
      wake_.wait_for(lock, wait, [this] { return stop_ || !idle_flag_; });
    }
    idle_flag_ = false;
  }
  // Releases anyone still in WaitIdle once the worker has stopped.
  idle_flag_ = true;
  idle_.notify_all();
}

void QueuedAnalyticsService::SendBatch() {
  // A batchSize of 0 still takes one record, so the queue can make progress.
  const std::vector<std::string> lines =
      queue_->Front(std::max<std::size_t>(1, settings_.batchSize));
  HttpRequest request;
  request.method = "POST";
  request.url = settings_.collectorUrl;
  request.headers = {{"Content-Type", "application/x-ndjson"}};
  request.connectTimeoutMs = 3000;
  request.timeoutMs = 10000;
  request.maxResponseBytes = 64 * 1024;
  for (const auto& line : lines) {
    request.body += line;
    request.body += '\n';
  }
  const HttpResponse response = HttpClient::Send(request);
  BatchResult result{lines.size(), response.status, response.ok(), response.error};
  // Removed only after a successful answer. If the collector took the batch but its answer was
  // lost, the same records are sent again, so it may see them twice.
  if (result.delivered) queue_->PopFront(lines.size());

  {
    std::lock_guard lock(mutex_);
    ++stats_.attempts;
    queuedCount_ = queue_->size();
    stats_.queued = queuedCount_;
    const Clock::time_point now = Now();
    if (result.delivered) {
      stats_.sent += lines.size();
      stats_.retryDelay = std::chrono::milliseconds(0);
      nextAttempt_ = {};
      // If records remain, firstWaiting_ keeps its old value, so a rest whose interval has passed
      // is due immediately.
      if (queuedCount_ == 0) {
        waiting_ = false;
        flushRequested_ = false;
      }
    } else {
      ++stats_.failures;
      // Doubles after each failure up to maxRetry: with 5 and 60 seconds the delays are 5, 10, 20,
      // 40, 60. A delivery sets it back to zero.
      stats_.retryDelay = stats_.retryDelay.count() == 0
                              ? settings_.firstRetry
                              : std::min(settings_.maxRetry, stats_.retryDelay * 2);
      nextAttempt_ = now + stats_.retryDelay;
    }
  }
  if (settings_.onBatch) {
    // The callback is copied because the posted call may run after this service has been
    // destroyed.
    auto callback = settings_.onBatch;
    MainThread::Post([callback, result] { callback(result); });
  }
}

}  // namespace engine
