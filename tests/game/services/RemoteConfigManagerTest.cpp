/*
 * Runs a remote config manager against a local HTTP server and checks which source its settings
 * end up coming from: the service, the cache file, the built-in defaults or a developer file.
 * Start builds and wakes a manager, FramesUntilDelivered steps frames until it has settings, and
 * the test then reads the origin, the values and the count kept by Heard. The cache lives in a
 * temporary folder owned by the fixture, so a second manager in the same test finds what the first
 * one stored. One test skips the manager and feeds answers straight to the parser.
 */
#include "game/services/RemoteConfigManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include "engine/core/GameObject.h"
#include "engine/platform/RuntimeConfig.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TempDir.h"

namespace zk {
namespace {

using testing_support::LocalHttpServer;

// Holds a bool, a whole number, a fraction, a text and a nested object, so one answer exercises
// the different typed getters. The 503 case sends it as well, which leaves the status as the only
// ground for refusing it.
constexpr const char* kGood =
    R"({"assignmentId":"a-1","environmentId":"env-1","settings":{"winterEventEnabled":true,
    "winterHatStart":1700000000,"speed":1.5,"title":"Snow","nested":{"x":1}}})";

class RemoteConfigManagerTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    dataDir = data.path();
    EngineTest::SetUp();
    // The path is set through a static call and is not tied to one manager, so it is cleared here
    // to keep one test's developer file out of the next.
    RemoteConfigManager::SetDeveloperSettingsFile("");
  }

  // A manager as 0_Lume configures it: settings first, then awake.
  RemoteConfigManager* Start(const std::string& url, float timeout = 3.0f) {
    engine::GameObject* go = engine::GameObject::Create("RemoteConfigManager");
    go->SetActive(false);
    auto* m = go->AddComponent<RemoteConfigManager>();
    m->settingsUrl = url;
    m->timeoutSeconds = timeout;
    m->configEnvironmentId = "0f8fad5b-d9cb-469f-a165-70867728950e";
    m->OnFetchedRemoteSettings.Add(this, &RemoteConfigManagerTest::Heard);
    go->SetActive(true);
    return m;
  }
  void Heard() { ++heard; }

  // Steps frames until the settings arrive; frames keep running while the fetch waits.
  int FramesUntilDelivered(RemoteConfigManager* m) {
    // The limit is real time and well past the 3 second default timeout in Start. When it runs out
    // the loop just ends, so callers have to check HasSettings or the listener count themselves.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int frames = 0;
    while (!m->HasSettings() && std::chrono::steady_clock::now() < until) {
      Frames(1);
      ++frames;
      if (!m->HasSettings()) std::this_thread::yield();
    }
    return frames;
  }

  testing_support::TempDir data;
  int heard = 0;
};

TEST_F(RemoteConfigManagerTest, GoodAnswerIsDeliveredTypedAndCached) {
  LocalHttpServer server([](const LocalHttpServer::Request&) {
    return LocalHttpServer::Response{200, kGood};
  });
  RemoteConfigManager* m = Start(server.Url("/settings"));
  EXPECT_FALSE(m->HasSettings());  // never on the frame that asked
  FramesUntilDelivered(m);
  ASSERT_TRUE(m->HasSettings());
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(m->Origin(), ConfigOrigin::Remote);
  EXPECT_EQ(m->assignmentId, "a-1");
  EXPECT_EQ(m->environmentId, "env-1");
  const engine::RuntimeConfig& c = m->RuntimeConfig();
  EXPECT_TRUE(c.GetBool("winterEventEnabled"));
  EXPECT_EQ(c.GetLong("winterHatStart"), 1700000000);
  EXPECT_FLOAT_EQ(c.GetFloat("speed"), 1.5f);
  EXPECT_EQ(c.GetString("title"), "Snow");
  // An object has no getter of its own here; it comes back as compact JSON text.
  EXPECT_EQ(c.GetString("nested"), R"({"x":1})");
  EXPECT_FALSE(m->HasKey("missing"));

  // The request carried the environment and the two attribute records.
  ASSERT_EQ(server.Requests().size(), 1u);
  const LocalHttpServer::Request r = server.Requests()[0];
  EXPECT_EQ(r.method, "POST");
  EXPECT_NE(r.body.find(R"("environmentId":"0f8fad5b-d9cb-469f-a165-70867728950e")"),
            std::string::npos);
  EXPECT_NE(r.body.find(R"("userAttributes":{})"), std::string::npos);
  EXPECT_NE(r.body.find(R"("appAttributes":{})"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(RemoteConfigManager::CachePath()));
}

TEST_F(RemoteConfigManagerTest, WrongTypesGiveTheCallersDefault) {
  const auto answer = engine::ParseRemoteConfigAnswer(
      R"({"settings":{"flag":"yes","when":"1700000000","big":99999999999,"n":3,"f":2.5}})");
  ASSERT_TRUE(answer);
  const engine::RuntimeConfig& c = answer->settings;
  EXPECT_TRUE(c.HasKey("flag"));
  EXPECT_FALSE(c.GetBool("flag", false));
  // Digits inside a string are not parsed as a number, so the default of -1 comes back.
  EXPECT_EQ(c.GetLong("when", -1), -1);
  EXPECT_EQ(c.GetInt("big", 7), 7);  // past the int range
  EXPECT_EQ(c.GetLong("big"), 99999999999);
  EXPECT_EQ(c.GetInt("n"), 3);
  // 2.5 is not cut down to 2; a fraction counts as the wrong type for a whole number.
  EXPECT_EQ(c.GetLong("f", -1), -1);
  EXPECT_EQ(c.GetString("n", "none"), "none");

  // An answer needs an object at the top and an object under "settings". The ids may be absent, as
  // in the answer above, but an assignmentId of the wrong type rejects the whole answer even
  // though its settings are fine.
  for (const char* bad : {"", "not json", "[1,2]", R"({"settings":[1]})", R"({"other":{}})",
                          R"({"assignmentId":5,"settings":{}})"})
    EXPECT_FALSE(engine::ParseRemoteConfigAnswer(bad)) << bad;
}

// Every way the service can fail ends in the cached settings when there are some, else in the
// built-in defaults; listeners hear once either way and the frames keep running.
TEST_F(RemoteConfigManagerTest, FailuresFallBackToTheCacheThenToDefaults) {
  struct Case {
    const char* what;
    int status;
    std::string body;
  };
  // The bodies fail at different steps: the first is cut off and does not parse, the second is
  // good JSON under a failing status, and the third parses but is not an object.
  for (const Case& c : {Case{"bad json", 200, "{\"settings\": {"}, Case{"server error", 503, kGood},
                        Case{"not an answer", 200, "[]"}}) {
    for (bool cached : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (cached ? " with cache" : " without cache"));
      // The passes share one temporary folder, so a cache file written by the previous pass has to
      // go before this one starts.
      std::filesystem::remove_all(std::filesystem::path(data.path()) / "remoteConfig");
      if (cached)
        data.Write("remoteConfig/settings.json",
                   R"({"assignmentId":"old","settings":{"winterEventEnabled":true}})");
      heard = 0;
      LocalHttpServer server([&c](const LocalHttpServer::Request&) {
        return LocalHttpServer::Response{c.status, c.body};
      });
      RemoteConfigManager* m = Start(server.Url("/settings"));
      FramesUntilDelivered(m);
      ASSERT_TRUE(m->HasSettings());
      EXPECT_EQ(heard, 1);
      EXPECT_EQ(m->Origin(), cached ? ConfigOrigin::Cached : ConfigOrigin::Default);
      // The cached file turns the flag on and the defaults do not have it, so the expected value
      // equals the loop variable in both passes.
      EXPECT_EQ(m->RuntimeConfig().GetBool("winterEventEnabled"), cached);
      EXPECT_EQ(m->assignmentId, cached ? "old" : "");
      // A failed fetch never replaces the last good settings.
      EXPECT_EQ(std::filesystem::exists(RemoteConfigManager::CachePath()), cached);
      engine::Destroy(m->gameObject());
      Frames(1);
    }
  }
}

TEST_F(RemoteConfigManagerTest, ServerDownUsesTheCacheOffline) {
  // A first run fetches and caches; the next run finds nobody listening.
  {
    LocalHttpServer server([](const LocalHttpServer::Request&) {
      return LocalHttpServer::Response{200, kGood};
    });
    RemoteConfigManager* m = Start(server.Url("/settings"));
    FramesUntilDelivered(m);
    engine::Destroy(m->gameObject());
    Frames(1);
  }
  // The first run already counted one delivery; without the reset the count below would be 2.
  heard = 0;
  RemoteConfigManager* m =
      Start("http://127.0.0.1:" + std::to_string(LocalHttpServer::UnusedPort()) + "/settings");
  FramesUntilDelivered(m);
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(m->Origin(), ConfigOrigin::Cached);
  EXPECT_EQ(m->RuntimeConfig().GetLong("winterHatStart"), 1700000000);
  EXPECT_EQ(m->assignmentId, "a-1");
}

TEST_F(RemoteConfigManagerTest, SlowAnswerPastTheTimeoutIsAbandonedWithoutHoldingFrames) {
  // These are declared before the server because its handler uses them by reference. Locals are
  // destroyed in reverse order, so the server goes first.
  std::mutex mutex;
  std::condition_variable release;
  bool released = false;
  LocalHttpServer server([&](const LocalHttpServer::Request&) {
    std::unique_lock lock(mutex);
    // The answer is held far beyond the 0.2 second client timeout, yet inside the 10 second limit
    // of FramesUntilDelivered. A manager that ignored its timeout would therefore receive it and
    // fail the origin check below. The 5 second cap also keeps the handler from waiting forever.
    release.wait_for(lock, std::chrono::seconds(5), [&] { return released; });
    return LocalHttpServer::Response{200, kGood};
  });
  RemoteConfigManager* m = Start(server.Url("/settings"), 0.2f);
  const int frames = FramesUntilDelivered(m);
  {
    // The flag changes under the mutex so the handler cannot miss the wake-up between testing it
    // and going to sleep. This comes before the ASSERT, which could otherwise leave the test with
    // the handler still waiting.
    std::lock_guard lock(mutex);
    released = true;
  }
  release.notify_all();
  ASSERT_TRUE(m->HasSettings());
  EXPECT_GT(frames, 1);  // the game went on drawing while it waited
  EXPECT_EQ(m->Origin(), ConfigOrigin::Default);
  EXPECT_FALSE(m->HasKey("winterEventEnabled"));
}

TEST_F(RemoteConfigManagerTest, NoAddressMakesNoCallAndDeliversDefaults) {
  LocalHttpServer server;
  RemoteConfigManager* m = Start("");
  Frames(2);
  EXPECT_TRUE(m->HasSettings());
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(m->Origin(), ConfigOrigin::Default);
  EXPECT_TRUE(m->RuntimeConfig().empty());
  EXPECT_TRUE(server.Requests().empty());

  // Addresses the client would refuse are not tried either.
  heard = 0;
  engine::Destroy(m->gameObject());
  Frames(1);
  m = Start("http://settings.example/remote");
  // Two frames are far shorter than the 3 second timeout, so a delivery here shows that no fetch
  // was waited for.
  Frames(2);
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(m->Origin(), ConfigOrigin::Default);
}

TEST_F(RemoteConfigManagerTest, DeveloperFileStandsInForTheService) {
  // The developer file is the bare settings object, without the "settings" wrapper of a service
  // answer. 4102444800 is past the int range, which is why it is read with GetLong.
  const std::string file =
      data.Write("dev.json", R"({"winterEventEnabled": true, "winterHatEnd": 4102444800})");
  RemoteConfigManager::SetDeveloperSettingsFile(file);
  RemoteConfigManager* m = Start("");
  Frames(1);
  // Cleared before the checks, since a failing ASSERT returns at once and would leave the path
  // set.
  RemoteConfigManager::SetDeveloperSettingsFile("");
  ASSERT_TRUE(m->HasSettings());
  EXPECT_TRUE(m->RuntimeConfig().GetBool("winterEventEnabled"));
  EXPECT_EQ(m->RuntimeConfig().GetLong("winterHatEnd"), 4102444800);
}

}  // namespace
}  // namespace zk
