/*
 * Checks an analytics service that stores records in a queue file and posts them to a collector in
 * batches. Each test adjusts the settings from Base, tracks some records, then calls WaitIdle
 * before reading statistics, files or requests, since the work may still be going on until then.
 * Time comes from a counter in the fixture, so intervals and back-off are tested without sleeping:
 * Advance moves the clock and Wake makes the service look at it. The sequence number in each
 * record shows order and loss.
 */
#include "engine/platform/QueuedAnalyticsService.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/LocalHttpServer.h"
#include "tests/support/TempDir.h"

namespace {

using Service = engine::QueuedAnalyticsService;
using testing_support::LocalHttpServer;

// Splits a request body into records. A last line without a newline is kept too, so a body that
// ends in one yields no extra empty entry.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::string line;
  for (char c : text) {
    if (c == '\n') {
      out.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty()) out.push_back(line);
  return out;
}

// A file that can't be opened gives an empty list, just like an empty file.
std::vector<std::string> FileLines(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

int Seq(const std::string& line) {
  return nlohmann::json::parse(line).at("seq").get<int>();
}

engine::AnalyticsData Data(const std::string& key, const std::string& value) {
  engine::AnalyticsData d;
  d.Set(key, value);
  return d;
}

// Time that moves only when the test says so.
class QueuedAnalyticsTest : public ::testing::Test {
 protected:
  // Leaves collectorUrl unset, so nothing is sent unless a test fills it in. With a batch size of
  // 3, one or two records wait for a flush or for the 30 s interval.
  Service::Settings Base() {
    Service::Settings s;
    s.queueFile = queueFile;
    s.appId = "0123456789ab/0123456789ab/launch-0123456789ab";
    s.installId = "00112233445566778899aabbccddeeff";
    s.batchSize = 3;
    s.sendInterval = std::chrono::milliseconds(30000);
    // The clock reads the fixture's counter through this, so a service must not outlive the
    // fixture.
    s.clock = [this] {
      return Service::Clock::time_point(std::chrono::milliseconds(nowMs.load()));
    };
    s.unixTime = [] { return std::int64_t{1700000000}; };
    return s;
  }
  // Only changes the number; a waiting service is not told, so call Wake afterwards.
  void Advance(int ms) { nowMs += ms; }

  // Must stay declared before queueFile, whose initializer uses its path: members are initialized
  // in declaration order.
  testing_support::TempDir dir;
  std::filesystem::path queueFile = std::filesystem::path(dir.path()) / "analytics" / "queue.jsonl";
  // Atomic, so that the clock can be read from another thread while a test advances it.
  std::atomic<long long> nowMs{1000000};
};

TEST_F(QueuedAnalyticsTest, TheCollectorReceivesEveryRecordInBatchesInOrder) {
  LocalHttpServer collector;
  Service::Settings s = Base();
  s.collectorUrl = collector.Url("/batch");
  Service service(s);
  for (int i = 0; i < 7; ++i)
    service.TrackAction("general interaction", Data("n", std::to_string(i)));
  // Seven records fill two batches of 3; the flush sends the one left over.
  service.Flush();
  ASSERT_TRUE(service.WaitIdle());

  const auto requests = collector.Requests();
  ASSERT_EQ(requests.size(), 3u);  // 3 + 3 + 1
  std::vector<int> seqs;
  for (const auto& r : requests) {
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.path, "/batch");
    EXPECT_EQ(r.headers.at("content-type"), "application/x-ndjson");
    for (const std::string& line : Lines(r.body)) seqs.push_back(Seq(line));
  }
  EXPECT_EQ(seqs, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(Lines(requests[0].body).size(), 3u);

  const nlohmann::json first = nlohmann::json::parse(Lines(requests[0].body)[0]);
  EXPECT_EQ(first.at("kind"), "action");
  EXPECT_EQ(first.at("name"), "general interaction");
  EXPECT_EQ(first.at("installId"), "00112233445566778899aabbccddeeff");
  EXPECT_EQ(first.at("appId"), "0123456789ab/0123456789ab/launch-0123456789ab");
  EXPECT_EQ(first.at("data"), nlohmann::json({{"n", "0"}}));

  const Service::Stats stats = service.GetStats();
  EXPECT_EQ(stats.sent, 7u);
  EXPECT_EQ(stats.queued, 0u);
  EXPECT_TRUE(FileLines(queueFile).empty());
}

TEST_F(QueuedAnalyticsTest, SendsWhenABatchFillsOrTheIntervalPassesNotOnEveryRecord) {
  LocalHttpServer collector;
  Service::Settings s = Base();
  s.collectorUrl = collector.Url("/batch");
  Service service(s);
  service.TrackState("scene change", {});
  service.TrackState("scene change", {});
  ASSERT_TRUE(service.WaitIdle());
  EXPECT_EQ(service.GetStats().attempts, 0u);  // two of three: waiting
  // Exactly the send interval set in Base, so the two waiting records become due without a full
  // batch.
  Advance(30000);
  service.Wake();
  ASSERT_TRUE(service.WaitIdle());
  EXPECT_EQ(service.GetStats().sent, 2u);
  for (int i = 0; i < 3; ++i) service.TrackState("scene change", {});
  ASSERT_TRUE(service.WaitIdle());
  EXPECT_EQ(service.GetStats().sent, 5u);  // a full batch goes at once
}

TEST_F(QueuedAnalyticsTest, ACollectorThatIsDownKeepsTheRecordsAndIsRetriedWithBackOff) {
  // Switches the collector's answer between 503 and 200 while the server runs; declared before the
  // server, whose handler refers to it.
  std::atomic<bool> up{false};
  LocalHttpServer collector([&](const LocalHttpServer::Request&) {
    return up ? LocalHttpServer::Response{200, ""} : LocalHttpServer::Response{503, "down"};
  });
  Service::Settings s = Base();
  s.collectorUrl = collector.Url("/batch");
  s.firstRetry = std::chrono::milliseconds(5000);
  s.maxRetry = std::chrono::milliseconds(15000);
  {
    // The inner scope ends this service before another one opens the same queue file.
    Service service(s);
    for (int i = 0; i < 2; ++i) service.TrackAction("qos", Data("i", std::to_string(i)));
    // Two records don't fill a batch of 3, so the flush is what causes the first, failing attempt.
    service.Flush();
    ASSERT_TRUE(service.WaitIdle());
    Service::Stats st = service.GetStats();
    EXPECT_EQ(st.failures, 1u);
    EXPECT_EQ(st.queued, 2u);
    EXPECT_EQ(st.retryDelay, std::chrono::milliseconds(5000));
    EXPECT_EQ(FileLines(queueFile).size(), 2u);

    // Within the back-off a flush waits; after it the next try goes, and the wait doubles.
    service.Flush();
    ASSERT_TRUE(service.WaitIdle());
    EXPECT_EQ(service.GetStats().attempts, 1u);
    Advance(5000);
    service.Wake();
    ASSERT_TRUE(service.WaitIdle());
    EXPECT_EQ(service.GetStats().attempts, 2u);
    EXPECT_EQ(service.GetStats().retryDelay, std::chrono::milliseconds(10000));
    // The third failure would double 10 s to 20 s, which maxRetry cuts to 15 s.
    Advance(10000);
    service.Wake();
    ASSERT_TRUE(service.WaitIdle());
    EXPECT_EQ(service.GetStats().retryDelay, std::chrono::milliseconds(15000));  // capped
  }
  // The next run finds them in the file and delivers them once the collector is back.
  up = true;
  // The clock has not moved since the last failure, yet the flush below sends at once: the
  // back-off belongs to a service object and is not carried over in the file.
  Service later(s);
  EXPECT_EQ(later.GetStats().queued, 2u);
  later.Flush();
  ASSERT_TRUE(later.WaitIdle());
  EXPECT_EQ(later.GetStats().sent, 2u);
  const auto requests = collector.Requests();
  ASSERT_FALSE(requests.empty());
  // Earlier attempts were answered with 503, so only the last request counts as the delivery.
  EXPECT_EQ(Lines(requests.back().body).size(), 2u);
  EXPECT_TRUE(FileLines(queueFile).empty());
}

TEST_F(QueuedAnalyticsTest, WithoutACollectorNothingIsSentAndAFullQueueDropsTheOldest) {
  Service::Settings s = Base();
  // With room for 4, the fifth and sixth records push out numbers 1 and 2. The flush can't empty
  // the queue, because no collector is set.
  s.maxRecords = 4;
  Service service(s);
  for (int i = 0; i < 6; ++i) service.TrackAction("general interaction", {});
  service.Flush();
  ASSERT_TRUE(service.WaitIdle());
  const Service::Stats st = service.GetStats();
  EXPECT_EQ(st.attempts, 0u);
  EXPECT_EQ(st.dropped, 2u);
  std::vector<int> kept;
  for (const std::string& line : FileLines(queueFile)) kept.push_back(Seq(line));
  EXPECT_EQ(kept, (std::vector<int>{3, 4, 5, 6}));
}

TEST_F(QueuedAnalyticsTest, TheDeveloperLogHasEachRecordAsSentAndTheInstallIdCanChange) {
  Service::Settings s = Base();
  s.logFile = std::filesystem::path(dir.path()) / "records.jsonl";
  Service service(s);
  service.LifecycleStart(Data("launch.data", "added"));
  // Affects only records tracked from here on; the lifecycle record above keeps the old id.
  service.SetInstallId("ffeeddccbbaa99887766554433221100");
  service.TrackState("scene change", Data("section", "garage"));
  ASSERT_TRUE(service.WaitIdle());
  const std::vector<std::string> log = FileLines(s.logFile);
  ASSERT_EQ(log.size(), 2u);
  // No collector is set, so nothing leaves the queue and both files must hold the same lines.
  EXPECT_EQ(log, FileLines(queueFile));
  // Number 2 because the lifecycle record took 1; the time is the fixed value that unixTime
  // returns in Base.
  EXPECT_EQ(log[1], Service::FormatRecord("0123456789ab/0123456789ab/launch-0123456789ab",
                                          "ffeeddccbbaa99887766554433221100", 2, 1700000000,
                                          "state", "scene change", Data("section", "garage")));
  EXPECT_EQ(nlohmann::json::parse(log[0]).at("kind"), "lifecycle");
  EXPECT_EQ(nlohmann::json::parse(log[0]).at("installId"), "00112233445566778899aabbccddeeff");
}

}  // namespace
