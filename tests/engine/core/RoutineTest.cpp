/*
 * Checks when coroutines owned by a component resume, and what ends them early. Each small routine
 * waits on one kind of condition and writes to its host's log, mostly with the frame number
 * attached, so a test can state the exact frame of each resumption. A routine runs up to its first
 * wait inside StartCoroutine, which is why entries marked with frame 0 appear before any frame has
 * passed. The last test counts frames over a long run instead.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "tests/support/EngineFixture.h"

namespace {

// Owns the routines as well as the log, so the log is gone once the host is destroyed; after that
// a test can look only at the routine's handle.
struct Host : engine::Component {
  std::vector<std::string> log;
};

// Marks each resumption with the frame it happened in.
std::string At(const char* what) {
  return std::string(what) + "@" + std::to_string(engine::Time::frameCount());
}

engine::Routine WaitFrames(Host* h) {
  h->log.push_back(At("begin"));
  co_await engine::NextFrame{};
  h->log.push_back(At("next"));
  co_await engine::NextFrame{};
  h->log.push_back(At("end"));
}

engine::Routine WaitScaled(Host* h, float s) {
  co_await engine::Seconds{s};
  h->log.push_back(At("scaled"));
}

engine::Routine WaitRealtime(Host* h, float s) {
  co_await engine::SecondsRealtime{s};
  h->log.push_back(At("real"));
}

engine::Routine WaitUntil(Host* h, const bool* flag) {
  // The flag is read through a pointer each time the condition is polled, so the variable must
  // outlive the routine.
  co_await engine::Until{[flag] { return *flag; }};
  h->log.push_back(At("until"));
}

// The end of frame 1 comes after that frame's fixed step, so the second wait is met in frame 2.
engine::Routine EndOfFrameThenFixed(Host* h) {
  co_await engine::EndOfFrame{};
  h->log.push_back(At("eof"));
  co_await engine::WaitForFixedUpdate{};
  h->log.push_back(At("fixed"));
}

engine::Routine Child(Host* h) {
  h->log.push_back(At("child-begin"));
  co_await engine::NextFrame{};
  h->log.push_back(At("child-end"));
}

engine::Routine InstantChild(Host* h) {
  h->log.push_back(At("instant"));
  // Needed to make this function a coroutine at all, as it has no co_await.
  co_return;
}

// A child that finishes without waiting lets the parent go on in the same frame. Child needs one
// frame, and the parent resumes in the very frame it ends: parent-end@1, not @2.
engine::Routine Parent(Host* h) {
  h->log.push_back(At("parent-begin"));
  co_await InstantChild(h);
  h->log.push_back(At("after-instant"));
  co_await Child(h);
  h->log.push_back(At("parent-end"));
}

struct TestOperation : engine::AsyncOperation {
  void Complete() { Finish(); }
};

// The pointer is taken by value, so the suspended routine keeps the operation alive.
engine::Routine WaitOperation(Host* h, std::shared_ptr<engine::AsyncOperation> op) {
  co_await engine::Await{op};
  h->log.push_back(At("loaded"));
}

engine::Routine Forever(Host* h) {
  for (;;) {
    h->log.push_back("tick");
    co_await engine::NextFrame{};
  }
}

class RoutineTest : public testing_support::EngineTest {
 protected:
  Host* host = nullptr;
  void SetUp() override {
    EngineTest::SetUp();
    host = engine::GameObject::Create("host")->AddComponent<Host>();
  }
  using Log = std::vector<std::string>;
};

TEST_F(RoutineTest, RunsAtOnceThenOncePerFrame) {
  host->StartCoroutine(WaitFrames(host));
  EXPECT_EQ(host->log, (Log{"begin@0"}));
  Frames(2);
  EXPECT_EQ(host->log, (Log{"begin@0", "next@1", "end@2"}));
}

// Each wait under a running and a paused clock: scaled waits stop, real-time waits go on.
struct TimedCase {
  float timeScale;
  bool scaledDone;
  bool realtimeDone;
};

class RoutineTimeScaleTest : public RoutineTest, public ::testing::WithParamInterface<TimedCase> {};

// The flag turns true after frame 3, so the Until wait ends in frame 4 whatever the time scale.
// Six frames make 0.12 s, enough for both 0.1 s waits, but at scale 0 the scaled clock stands
// still and that wait never ends.
TEST_P(RoutineTimeScaleTest, WaitsFollowTheirClock) {
  const TimedCase c = GetParam();
  engine::Time::SetTimeScale(c.timeScale);
  bool flag = false;
  host->StartCoroutine(WaitScaled(host, 0.1f));
  host->StartCoroutine(WaitRealtime(host, 0.1f));
  host->StartCoroutine(WaitUntil(host, &flag));
  Frames(3);  // 0.06 s
  EXPECT_TRUE(host->log.empty());
  flag = true;
  Frames(3);  // 0.12 s
  const auto has = [&](const std::string& prefix) {
    for (auto& l : host->log)
      if (l.rfind(prefix, 0) == 0) return true;
    return false;
  };
  EXPECT_EQ(has("scaled"), c.scaledDone);
  EXPECT_EQ(has("real"), c.realtimeDone);
  EXPECT_TRUE(has("until@4"));
}

INSTANTIATE_TEST_SUITE_P(Clocks, RoutineTimeScaleTest,
                         ::testing::Values(TimedCase{1.0f, true, true},
                                           TimedCase{0.0f, false, true}));

// Two frames reach 0.04 s and the third 0.06 s, so a wait of 0.05 s ends in frame 3.
TEST_F(RoutineTest, ScaledSecondsEndOnTheRightFrame) {
  host->StartCoroutine(WaitScaled(host, 0.05f));
  Frames(2);
  EXPECT_TRUE(host->log.empty());
  Frames(1);
  EXPECT_EQ(host->log, (Log{"scaled@3"}));
}

TEST_F(RoutineTest, EndOfFrameAndFixedUpdateWaits) {
  host->StartCoroutine(EndOfFrameThenFixed(host));
  Frames(1);
  EXPECT_EQ(host->log, (Log{"eof@1"}));
  Frames(1);
  EXPECT_EQ(host->log, (Log{"eof@1", "fixed@2"}));
}

TEST_F(RoutineTest, AwaitingChildRoutines) {
  host->StartCoroutine(Parent(host));
  EXPECT_EQ(host->log, (Log{"parent-begin@0", "instant@0", "after-instant@0", "child-begin@0"}));
  Frames(1);
  EXPECT_EQ(host->log.back(), "parent-end@1");
}

TEST_F(RoutineTest, AwaitingAnAsyncOperation) {
  auto op = std::make_shared<TestOperation>();
  host->StartCoroutine(WaitOperation(host, op));
  Frames(2);
  EXPECT_TRUE(host->log.empty());
  // Completed between frames 2 and 3. The routine is not resumed from inside this call but in the
  // next frame, hence loaded@3.
  op->Complete();
  Frames(1);
  EXPECT_EQ(host->log, (Log{"loaded@3"}));
}

TEST_F(RoutineTest, StoppedByHandleAllOrOwner) {
  auto h = host->StartCoroutine(Forever(host));
  Frames(1);
  EXPECT_TRUE(h.running());
  host->StopCoroutine(h);
  EXPECT_FALSE(h.running());
  Frames(2);
  // One tick from StartCoroutine and one from the single frame; the two frames after the stop add
  // none.
  EXPECT_EQ(host->log.size(), 2u);

  host->log.clear();
  host->StartCoroutine(Forever(host));
  host->StopAllCoroutines();
  Frames(2);
  EXPECT_EQ(host->log.size(), 1u);
}

TEST_F(RoutineTest, DeactivatingTheObjectStopsRoutinesDisablingTheComponentDoesNot) {
  auto a = host->StartCoroutine(Forever(host));
  host->SetEnabled(false);
  Frames(1);
  EXPECT_TRUE(a.running());
  host->gameObject()->SetActive(false);
  // No frame has passed since SetActive, so the stop takes effect at once.
  EXPECT_FALSE(a.running());
  // An inactive object cannot start routines.
  EXPECT_FALSE(host->StartCoroutine(Forever(host)).running());
}

TEST_F(RoutineTest, DestroyingTheOwnerEndsItsRoutines) {
  auto h = host->StartCoroutine(Forever(host));
  engine::Destroy(host->gameObject());
  Frames(2);
  EXPECT_FALSE(h.running());
}

// The stop arrives while the body is still running inside StartCoroutine. The body therefore
// carries on to its next wait and is not resumed from there.
engine::Routine StopsItself(Host* h) {
  h->log.push_back("before");
  h->gameObject()->SetActive(false);  // stops this very routine
  co_await engine::NextFrame{};
  h->log.push_back("never");
}

TEST_F(RoutineTest, ARoutineThatDeactivatesItsOwnObjectEndsCleanly) {
  auto h = host->StartCoroutine(StopsItself(host));
  Frames(2);
  EXPECT_FALSE(h.running());
  EXPECT_EQ(host->log, (Log{"before"}));
}

// A wait of whole frames lasts as many frames a minute into the game as at its start: a clock
// kept in single precision lands some waits a frame late.
engine::Routine TimedWait(std::vector<int>* lengths, float seconds, bool realtime) {
  // Runs during StartCoroutine, so this is the frame count at the moment the wait was requested.
  const int start = engine::Time::frameCount();
  if (realtime)
    co_await engine::SecondsRealtime{seconds};
  else
    co_await engine::Seconds{seconds};
  lengths->push_back(engine::Time::frameCount() - start);
}

class RoutineLongRunTest : public RoutineTest {
 protected:
  RoutineLongRunTest() { frameTime = 1.0f / 60.0f; }
};

// At 60 frames a second 6 s is 360 frames and 1.5 s is 90. A pair of waits starts every fifth
// frame for 3000 frames, which makes 600 of each.
TEST_F(RoutineLongRunTest, SecondsWaitsLastTheSameFramesHoweverLongTheGameHasRun) {
  std::vector<int> scaled, real;
  for (int frame = 0; frame < 3000; ++frame) {
    if (frame % 5 == 0) {
      host->StartCoroutine(TimedWait(&scaled, 6.0f, false));
      host->StartCoroutine(TimedWait(&real, 1.5f, true));
    }
    Frames(1);
  }
  // The last pair starts at frame 2995 and its longer wait ends at 3355, so 400 more frames let
  // every wait finish.
  Frames(400);
  ASSERT_EQ(scaled.size(), 600u);
  ASSERT_EQ(real.size(), 600u);
  // Waits of equal length finish in the order they started, so index i belongs to the wait started
  // on frame i * 5.
  for (std::size_t i = 0; i < scaled.size(); ++i) {
    ASSERT_EQ(scaled[i], 360) << "a 6 s wait started on frame " << i * 5;
    ASSERT_EQ(real[i], 90) << "a 1.5 s wait started on frame " << i * 5;
  }
}

}  // namespace
