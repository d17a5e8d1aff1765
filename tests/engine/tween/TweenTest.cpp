/*
 * Checks single tweens against exact frame times: easing, loops, delays, start values, killing and
 * completing, destroyed targets, shakes and tweens on plain values. A test starts a tween on a new
 * transform, advances with Frames in steps of 0.02 s and compares the result with a value worked
 * out by hand. Linear easing is set in many of them so that the expected value is simply elapsed
 * time over duration. Handles are kept where a test has to stop a tween or ask whether it still
 * runs.
 */
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Ease;
using engine::LoopType;
using engine::Tweens;

class TweenTest : public testing_support::EngineTest {
 protected:
  engine::Transform* Make(const char* name = "t") {
    return engine::GameObject::Create(name)->transform();
  }
};

TEST_F(TweenTest, MovesAtFixedFrameTimesAndCompletesOnTheLastFrame) {
  auto* t = Make();
  int completed = 0;
  auto tw =
      Tweens::LocalMoveX(t, 10.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
  Frames(25);  // 0.5 s at 50 frames a second
  EXPECT_NEAR(t->localPosition().x, 5.0f, 1e-3f);
  // This stops at frame 49 of 50, to catch a tween that completes one frame early.
  Frames(24);
  EXPECT_EQ(completed, 0);
  EXPECT_TRUE(tw.IsActive());
  Frames(1);
  EXPECT_FLOAT_EQ(t->localPosition().x, 10.0f);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(tw.IsActive());
  Frames(5);
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
  auto* t = Make();
  Tweens::LocalMoveY(t, 1.0f, 1.0f);
  Frames(25);
  // Out-quad at half time is 1 - (1 - 0.5)^2 = 0.75, where linear would give 0.5.
  EXPECT_NEAR(t->localPosition().y, 0.75f, 1e-3f);
}

TEST_F(TweenTest, ScaledTweensWaitWhileTimeScaleIsZeroUnscaledOnesGoOn) {
  auto* scaled = Make("scaled");
  auto* unscaled = Make("unscaled");
  Tweens::LocalMoveX(scaled, 1.0f, 1.0f).SetEase(Ease::Linear);
  Tweens::LocalMoveX(unscaled, 1.0f, 1.0f).SetEase(Ease::Linear).SetUnscaled();
  bool called = false;
  // The last argument makes the delay count unscaled time, so the call must come while the time
  // scale is still zero.
  Tweens::DelayedCall(
      0.1f, [&] { called = true; }, true);
  engine::Time::SetTimeScale(0.0f);
  Frames(10);
  EXPECT_FLOAT_EQ(scaled->localPosition().x, 0.0f);
  EXPECT_NEAR(unscaled->localPosition().x, 0.2f, 1e-4f);
  EXPECT_TRUE(called);
  engine::Time::SetTimeScale(0.5f);
  // Ten frames at half scale add 0.1 s of scaled time but 0.2 s of unscaled time, which brings the
  // second tween to 0.4 s in total.
  Frames(10);
  EXPECT_NEAR(scaled->localPosition().x, 0.1f, 1e-4f);
  EXPECT_NEAR(unscaled->localPosition().x, 0.4f, 1e-4f);
}

TEST_F(TweenTest, LoopsRestartAndYoyo) {
  struct Case {
    LoopType type;
    int loops;
    std::vector<float> expected;  // x every 5 frames (0.1 s)
  };
  // Two loops of 0.2 s finish at the fourth sample, and the fifth shows that the value then stays
  // put. A yoyo with an even loop count ends at its start value, a restart at its end value.
  const Case cases[] = {
      {LoopType::Yoyo, 2, {0.5f, 1.0f, 0.5f, 0.0f, 0.0f}},
      // On the boundary a restarting loop already shows its new beginning.
      {LoopType::Restart, 2, {0.5f, 0.0f, 0.5f, 1.0f, 1.0f}},
  };
  for (const auto& c : cases) {
    auto* t = Make();
    int steps = 0, done = 0;
    Tweens::LocalMoveX(t, 1.0f, 0.2f)
        .SetEase(Ease::Linear)
        .SetLoops(c.loops, c.type)
        .OnStepComplete([&] { ++steps; })
        .OnComplete([&] { ++done; });
    for (float want : c.expected) {
      Frames(5);
      EXPECT_NEAR(t->localPosition().x, want, 1e-3f) << static_cast<int>(c.type);
    }
    // The step callback fires at the end of the last loop as well, next to the completion
    // callback.
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(done, 1);
  }
}

TEST_F(TweenTest, EndlessPulseRunsUntilCompletedThenEndsItsLoop) {
  auto* t = Make();
  auto pulse = Tweens::Scale(t, 1.1f, 0.2f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
  Frames(40);  // two round trips
  EXPECT_TRUE(pulse.IsActive());
  Frames(3);  // 0.06 s into an outward loop
  // 0.06 of 0.2 s is 30 percent of the way from 1 to 1.1, hence 1.03.
  EXPECT_NEAR(t->localScale().x, 1.03f, 1e-3f);
  // An endless tween has no final loop, so completing it finishes the loop it is in. This one runs
  // outward and ends at 1.1; a returning one would end at the start value.
  pulse.Complete();
  EXPECT_FLOAT_EQ(t->localScale().x, 1.1f);
  EXPECT_FALSE(pulse.IsActive());
}

TEST_F(TweenTest, DelayTakesTheStartValueWhenTheDelayEnds) {
  auto* t = Make();
  Tweens::LocalMoveX(t, 2.0f, 0.2f).SetEase(Ease::Linear).SetDelay(0.1f);
  Frames(3);
  EXPECT_FLOAT_EQ(t->localPosition().x, 0.0f);
  t->SetLocalPosition({1, 0, 0});  // moved during the delay
  // Two frames use up the rest of the delay and five are half of the move. From 1 to 2 that gives
  // 1.5; a start value taken at creation would have given 1.
  Frames(2 + 5);
  EXPECT_NEAR(t->localPosition().x, 1.5f, 1e-3f);
}

TEST_F(TweenTest, FromShowsTheStartAtOnceAndRelativeAddsToTheStart) {
  auto* t = Make();
  Tweens::Scale(t, 1.0f, 1.2f).SetEase(Ease::OutElastic).From(0.8f);
  // No frame has run yet, so From itself must have written the start value, and to all axes.
  EXPECT_FLOAT_EQ(t->localScale().x, 0.8f);
  EXPECT_FLOAT_EQ(t->localScale().z, 0.8f);
  Frames(60);
  EXPECT_FLOAT_EQ(t->localScale().x, 1.0f);

  auto* r = Make();
  r->SetLocalPosition({0, 200, 0});
  // The relative target is 200 - 50 = 150. A colour does not fit a tween on a float, so this From
  // must leave the start value alone.
  Tweens::LocalMoveY(r, -50.0f, 0.2f).SetRelative().From(engine::Color::black());  // ignored
  Frames(10);
  EXPECT_FLOAT_EQ(r->localPosition().y, 150.0f);
}

TEST_F(TweenTest, SnappingKeepsWholeUnitsEveryFrame) {
  auto* t = Make();
  Tweens::LocalMoveY(t, 0.0f, 0.75f, true).From(200.0f).SetEase(Ease::OutBounce);
  // 0.75 s ends between frames 37 and 38, so 40 frames cover the whole bounce and the rest after
  // it.
  for (int i = 0; i < 40; ++i) {
    Frames(1);
    const float y = t->localPosition().y;
    EXPECT_FLOAT_EQ(y, std::round(y)) << "frame " << i;
  }
  EXPECT_FLOAT_EQ(t->localPosition().y, 0.0f);
}

TEST_F(TweenTest, KillStopsWhereItIsCompleteJumpsToTheEnd) {
  auto* a = Make("a");
  auto* b = Make("b");
  int doneA = 0, doneB = 0, killedA = 0;
  auto ta = Tweens::LocalMoveX(a, 1.0f, 1.0f)
                .SetEase(Ease::Linear)
                .OnComplete([&] { ++doneA; })
                .OnKill([&] { ++killedA; });
  auto tb = Tweens::LocalMoveX(b, 1.0f, 1.0f).OnComplete([&] { ++doneB; });
  Frames(10);
  ta.Kill();
  // Passing true jumps to the end value and fires the completion callback, while the plain kill
  // above leaves x at 0.2 and fires only the kill callback.
  tb.Kill(true);
  EXPECT_NEAR(a->localPosition().x, 0.2f, 1e-4f);
  EXPECT_FLOAT_EQ(b->localPosition().x, 1.0f);
  // Enough frames to pass the original end at 1 s, so a tween that was still running would show up
  // here.
  Frames(60);
  EXPECT_NEAR(a->localPosition().x, 0.2f, 1e-4f);
  EXPECT_EQ(doneA, 0);
  EXPECT_EQ(killedA, 1);
  EXPECT_EQ(doneB, 1);
  // A dead handle is harmless.
  ta.Kill();
  ta.Complete();
  ta.SetEase(Ease::InBack).OnComplete([] {});
  EXPECT_FALSE(ta.IsActive());
}

TEST_F(TweenTest, KillAndCompleteByTarget) {
  auto* go = engine::GameObject::Create("button");
  auto* other = Make("other");
  Tweens::Scale(go->transform(), 0.0f, 1.0f);
  Tweens::LocalMoveX(go->transform(), 5.0f, 1.0f);
  Tweens::Scale(other, 2.0f, 1.0f);
  Frames(1);
  EXPECT_TRUE(Tweens::IsTweening(go->transform()));
  // The return value is the number of tweens ended: the scale and the move on this transform, but
  // not the one on the other object.
  EXPECT_EQ(Tweens::Complete(go->transform()), 2);
  EXPECT_FLOAT_EQ(go->transform()->localScale().x, 0.0f);
  EXPECT_FLOAT_EQ(go->transform()->localPosition().x, 5.0f);

  Tweens::Scale(go->transform(), 1.0f, 1.0f);
  // The game object stands for the tweens of its components.
  EXPECT_EQ(Tweens::Kill(go), 1);
  EXPECT_FALSE(Tweens::IsTweening(go->transform()));
  EXPECT_TRUE(Tweens::IsTweening(other));
  // A null target matches nothing, rather than every tween.
  EXPECT_EQ(Tweens::Kill(nullptr), 0);
}

TEST_F(TweenTest, DestroyedTargetEndsTheTweenQuietly) {
  auto* go = engine::GameObject::Create("doomed");
  // Updates and completion share one counter, so a completion fired for the destroyed target would
  // also break the count below.
  int calls = 0;
  auto tw =
      Tweens::LocalMoveX(go->transform(), 1.0f, 0.5f).OnUpdate([&] { ++calls; }).OnComplete([&] {
        ++calls;
      });
  Frames(2);
  const int before = calls;
  engine::Destroy(go);
  Frames(60);
  EXPECT_EQ(calls, before + 1);  // the frame of the destroy still updated it
  EXPECT_FALSE(tw.IsActive());
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, CallbacksMayStartTweensWhichBeginNextFrame) {
  auto* t = Make();
  engine::Tween second;
  Tweens::LocalMoveX(t, 1.0f, 0.1f).SetEase(Ease::Linear).OnComplete([&] {
    second = Tweens::LocalMoveY(t, 1.0f, 0.1f).SetEase(Ease::Linear);
  });
  // The first tween completes on frame 5 and starts the second from its callback. The new one must
  // not advance in that same frame; its first step on frame 6 gives 0.02 / 0.1 = 0.2.
  Frames(5);
  ASSERT_TRUE(second.IsActive());
  EXPECT_FLOAT_EQ(t->localPosition().y, 0.0f);
  Frames(1);
  EXPECT_NEAR(t->localPosition().y, 0.2f, 1e-4f);
}

TEST_F(TweenTest, DelayedCallsRunOnceOnTheirFrame) {
  std::vector<int> frames;
  Tweens::DelayedCall(0.1f, [&] { frames.push_back(engine::Time::frameCount()); });
  auto cancelled = Tweens::DelayedCall(0.1f, [&] { frames.push_back(-1); });
  cancelled.Kill();
  Frames(20);
  EXPECT_EQ(frames, std::vector<int>{5});
}

TEST_F(TweenTest, RotateTakesTheShortWayRound) {
  auto* t = Make();
  t->SetLocalEulerAngles({0, 0, 350});
  // From 350 to 10 degrees the short way is 20 degrees up through 360, so halfway lies at 0. The
  // long way round would pass 180.
  Tweens::LocalRotate(t, {0, 0, 10}, 0.2f).SetEase(Ease::Linear);
  Frames(5);
  const float z = t->localEulerAngles().z;
  // Rounding can leave the angle just below 360 instead of at 0, so both sides are accepted.
  EXPECT_TRUE(z < 0.01f || z > 359.99f) << z;
  Frames(5);
  EXPECT_NEAR(t->localEulerAngles().z, 10.0f, 1e-3f);
}

TEST_F(TweenTest, ShakeStaysWithinStrengthAndComesBack) {
  auto* t = Make();
  t->SetLocalPosition({100, 20, 0});
  const auto before = engine::Random::state();
  Tweens::ShakePosition(t, 1.0f, {50, 0, 0}, 10, 0, false, false);
  float maxOffset = 0;
  bool movedLeft = false, movedRight = false;
  // Stops one frame before the end, since the last frame puts the target back. Swings of more than
  // 10 to both sides are required so that a shake which hardly moves cannot pass.
  for (int i = 0; i < 49; ++i) {
    Frames(1);
    const glm::vec3 p = t->localPosition();
    EXPECT_FLOAT_EQ(p.y, 20.0f);
    maxOffset = std::max(maxOffset, std::fabs(p.x - 100));
    movedLeft |= p.x < 90;
    movedRight |= p.x > 110;
  }
  EXPECT_LE(maxOffset, 50.0f + 1e-3f);
  EXPECT_TRUE(movedLeft && movedRight);
  Frames(1);
  EXPECT_FLOAT_EQ(t->localPosition().x, 100.0f);
  // No randomness asked for, none drawn from the shared stream.
  EXPECT_EQ(engine::Random::state().s[0], before.s[0]);
}

TEST_F(TweenTest, KilledShakeReturnsItsTargetSoShakesDoNotDrift) {
  auto* t = Make();
  // Each round kills the shake before it in mid-swing. If the kill left the offset in place, the
  // next shake would take the shifted position as its base and the errors would add up.
  for (int i = 0; i < 3; ++i) {
    Tweens::Kill(t);
    Tweens::ShakePosition(t, 1.0f, {100, 0, 0}, 10, 0, false, false);
    Frames(3);
  }
  Tweens::Kill(t);
  EXPECT_FLOAT_EQ(t->localPosition().x, 0.0f);
}

TEST_F(TweenTest, GenericValuesThroughGetterAndSetter) {
  engine::Color colour = engine::Color::white();
  auto* owner = Make();
  // The owner is not written to; it only gives the tween an object by which IsTweening can find
  // it. Values travel through the two lambdas, and white to (1, 0, 0, 0) is half done after five
  // frames.
  Tweens::To<engine::Color>([&] { return colour; }, [&](engine::Color c) { colour = c; },
                            engine::Color(1, 0, 0, 0), 0.2f, owner)
      .SetEase(Ease::Linear);
  Frames(5);
  EXPECT_NEAR(colour.g, 0.5f, 1e-4f);
  EXPECT_NEAR(colour.a, 0.5f, 1e-4f);
  EXPECT_TRUE(Tweens::IsTweening(owner));
}

}  // namespace
