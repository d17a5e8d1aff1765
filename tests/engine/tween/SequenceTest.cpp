/*
 * Drives tween sequences through fixed frames of 0.02 s and checks where the nested tweens and
 * callbacks land on the timeline. A test builds a sequence by chaining, advances it with Frames,
 * then reads transform positions, counters or the shared log. The expected values depend on that
 * frame length, so a changed step or a tween length that is not a multiple of it moves them.
 */
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Ease;
using engine::Tweens;

class SequenceTest : public testing_support::EngineTest {
 protected:
  engine::Transform* Make(const char* name = "t") {
    return engine::GameObject::Create(name)->transform();
  }
  std::vector<std::string> log;
  // The frame number is read when the callback fires, not when it is built, so the log shows both
  // order and timing.
  std::function<void()> Note(std::string s) {
    return [this, s] { log.push_back(s + "@" + std::to_string(engine::Time::frameCount())); };
  }
};

TEST_F(SequenceTest, CallbacksAndTweensRunInTimeOrder) {
  auto* t = Make();
  auto seq = Tweens::CreateSequence();
  // Timeline: start at 0, the move from 0 to 0.1, after at 0.1, end at 0.2. The callback for mid
  // is added late but sits at 0.04, so it must fire second.
  seq.AppendCallback(Note("start"))
      .Append(Tweens::LocalMoveX(t, 1.0f, 0.1f).OnComplete(Note("move")))
      .AppendCallback(Note("after"))
      .InsertCallback(0.04f, Note("mid"))
      .AppendInterval(0.1f)
      .AppendCallback(Note("end"));
  seq.OnComplete(Note("done"));
  EXPECT_FLOAT_EQ(seq.Duration(), 0.2f);
  Frames(20);
  // At 0.02 s a frame, 0.04 s is frame 2 and 0.1 s is frame 5. Entries due on the same frame keep
  // their order, with the sequence's own completion last.
  const std::vector<std::string> expected = {"start@1", "mid@2",  "move@5",
                                             "after@5", "end@10", "done@10"};
  EXPECT_EQ(log, expected);
}

TEST_F(SequenceTest, AppendJoinAndInsertPlaceTweens) {
  auto* a = Make("a");
  auto* b = Make("b");
  auto* c = Make("c");
  auto seq = Tweens::CreateSequence();
  // Join starts b together with a at 0, c follows at 0.2, and the insert runs from 0.25 to 0.35,
  // which stretches the total beyond c's end at 0.3.
  seq.Append(Tweens::LocalMoveX(a, 1.0f, 0.2f).SetEase(Ease::Linear))
      .Join(Tweens::LocalMoveX(b, 1.0f, 0.1f).SetEase(Ease::Linear))
      .Append(Tweens::LocalMoveX(c, 1.0f, 0.1f).SetEase(Ease::Linear))
      .Insert(0.25f, Tweens::LocalMoveY(a, 1.0f, 0.1f).SetEase(Ease::Linear));
  EXPECT_FLOAT_EQ(seq.Duration(), 0.35f);
  Frames(5);
  EXPECT_NEAR(a->localPosition().x, 0.5f, 1e-4f);
  EXPECT_NEAR(b->localPosition().x, 1.0f, 1e-4f);
  EXPECT_FLOAT_EQ(c->localPosition().x, 0.0f);
  Frames(10);
  EXPECT_NEAR(c->localPosition().x, 1.0f, 1e-4f);
  EXPECT_NEAR(a->localPosition().y, 0.5f, 1e-4f);
  Frames(3);
  EXPECT_FALSE(seq.IsActive());
  EXPECT_FLOAT_EQ(a->localPosition().y, 1.0f);
  // The nested tweens were run by the sequence, never by themselves twice over.
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(SequenceTest, RestartLoopsReplayTweensAndCallbacks) {
  auto* t = Make();
  int calls = 0;
  auto seq = Tweens::CreateSequence();
  seq.Append(Tweens::LocalMoveX(t, 1.0f, 0.1f).SetEase(Ease::Linear))
      .AppendCallback([&] { ++calls; })
      .SetLoops(3);
  Frames(7);  // 0.14 s: second loop, 0.04 s in
  EXPECT_NEAR(t->localPosition().x, 0.4f, 1e-4f);
  EXPECT_EQ(calls, 1);
  // Frame 15 is exactly 0.3 s. The last loop rests at its end value instead of jumping back to 0.
  Frames(8);
  EXPECT_EQ(calls, 3);
  EXPECT_FLOAT_EQ(t->localPosition().x, 1.0f);
}

TEST_F(SequenceTest, YoyoLoopsPlayBackwardsAndFireCallbacksGoingForward) {
  auto* t = Make();
  int calls = 0;
  auto seq = Tweens::CreateSequence();
  seq.Append(Tweens::LocalMoveX(t, 1.0f, 0.1f).SetEase(Ease::Linear))
      .InsertCallback(0.05f, [&] { ++calls; })
      .SetLoops(3, engine::LoopType::Yoyo);
  std::vector<float> xs;
  for (int i = 0; i < 6; ++i) {
    Frames(3);  // every 0.06 s
    xs.push_back(t->localPosition().x);
  }
  // Loop two runs backwards: 0.12 s is 0.02 s into it and gives 0.8. The callback is passed three
  // times but counts only in loops one and three.
  const std::vector<float> expected = {0.6f, 0.8f, 0.2f, 0.4f, 1.0f, 1.0f};
  for (std::size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], expected[i], 1e-3f) << i;
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, KillStopsEverythingInsideUnscaledRunsWhilePaused) {
  auto* t = Make();
  int calls = 0;
  auto seq = Tweens::CreateSequence();
  seq.Append(Tweens::LocalMoveX(t, 1.0f, 0.2f).SetEase(Ease::Linear))
      .AppendCallback([&] { ++calls; })
      .SetUnscaled();
  engine::Time::SetTimeScale(0);
  Frames(5);
  EXPECT_NEAR(t->localPosition().x, 0.5f, 1e-4f);
  seq.Kill();
  Frames(20);
  EXPECT_NEAR(t->localPosition().x, 0.5f, 1e-4f);
  EXPECT_EQ(calls, 0);
}

TEST_F(SequenceTest, DestroyedObjectInsideIsSkippedTheRestGoesOn) {
  auto* keep = Make("keep");
  auto* doomed = engine::GameObject::Create("doomed");
  auto seq = Tweens::CreateSequence();
  // The destroyed object's tween still takes up its 0.1 s, so the sequence ends at frame 10, not
  // earlier.
  seq.Append(Tweens::Scale(doomed->transform(), 0.0f, 0.1f))
      .Append(Tweens::Scale(keep, 2.0f, 0.1f))
      .OnComplete(Note("done"));
  Frames(1);
  engine::Destroy(doomed);
  Frames(15);
  EXPECT_FLOAT_EQ(keep->localScale().x, 2.0f);
  EXPECT_EQ(log, std::vector<std::string>{"done@10"});
}

TEST_F(SequenceTest, CompleteRunsTheRemainingCallbacksInOrder) {
  auto seq = Tweens::CreateSequence();
  seq.InsertCallback(0.5f, Note("b")).InsertCallback(0.2f, Note("a")).OnComplete(Note("done"));
  Frames(1);
  // Only 0.02 s have passed, so both callbacks run inside this call and carry frame 1, sorted by
  // time rather than by insertion.
  seq.Complete();
  EXPECT_EQ(log, (std::vector<std::string>{"a@1", "b@1", "done@1"}));
}

}  // namespace
