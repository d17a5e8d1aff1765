/*
 * Steps an AnimationState by hand and checks which callbacks fire, which entry is current and what
 * pose results. The fixture loads a small character with the clips "in", "idle" and "wave", and
 * logs each callback with the step it fired in, so tests can compare order as well as number.
 * Steps moves time on, and BodyY turns the current state into one number to compare.
 */
#include "engine/anim/AnimationState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/anim/AnimTestData.h"

namespace {

using engine::AnimationState;
using engine::TrackEntry;

class AnimationStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    anim_test::Fill(data);
    state.SetData(&data);
    state.OnStart.Add(this, [this](TrackEntry* e) { Note("start " + e->animationName()); });
    state.OnInterrupt.Add(this, [this](TrackEntry* e) { Note("interrupt " + e->animationName()); });
    state.OnEnd.Add(this, [this](TrackEntry* e) { Note("end " + e->animationName()); });
    state.OnComplete.Add(this, [this](TrackEntry* e) { Note("complete " + e->animationName()); });
    state.OnEvent.Add(
        this, [this](TrackEntry*, const engine::SkeletonEvent& ev) { Note("event " + ev.name); });
  }
  // The prefix is the update the callback ran in: 0 before the first one, 5 during the fifth.
  void Note(const std::string& s) { log.push_back(std::to_string(step) + ": " + s); }
  void Steps(int n, float dt = 0.1f) {
    for (int i = 0; i < n; ++i) {
      ++step;
      state.Update(dt);
    }
  }
  float BodyY() {
    // A fresh pose each time keeps earlier results out; part 0 is the body, the first part in the
    // test data.
    engine::SkeletonPose pose;
    state.Apply(pose);
    return pose.parts[0].y;
  }

  // Declared before the state that holds its address, so it is destroyed after it.
  engine::SkeletonData data;
  AnimationState state;
  std::vector<std::string> log;
  int step = 0;
};

TEST_F(AnimationStateTest, QueuedAnimationFollowsWhenTheFirstCompletes) {
  state.SetAnimation(0, "in", false);
  TrackEntry* idle = state.AddAnimation(0, "idle", true, 0);
  ASSERT_NE(idle, nullptr);
  // A delay of 0 is resolved to the end of the entry before it, here the 0.5 s of "in".
  EXPECT_FLOAT_EQ(idle->delay(), 0.5f);
  Steps(4);
  EXPECT_EQ(state.GetCurrent(0)->animationName(), "in");
  Steps(1);
  EXPECT_EQ(state.GetCurrent(0), idle);
  Steps(5);
  // At 0.1 s a step, "whoosh" at 0.2 s falls in step 2 and the end of "in" in step 5. "idle"
  // starts in that same step and fires its event at time 0 at once; the one at 0.5 s follows in
  // step 10. The old entry ends before the new one starts.
  const std::vector<std::string> expected = {
      "0: start in", "2: event whoosh", "5: complete in", "5: interrupt in",
      "5: end in",   "5: start idle",   "5: event step",  "10: event step",
  };
  EXPECT_EQ(log, expected);
}

TEST_F(AnimationStateTest, LoopsCompleteEveryLoopOneShotsOnceAndHoldTheirLastFrame) {
  state.SetAnimation(0, "idle", true);
  Steps(25);
  int completes = 0, steps = 0;
  for (auto& l : log) {
    completes += l.find("complete idle") != std::string::npos;
    steps += l.find("event step") != std::string::npos;
  }
  // 2.5 s of a 1 s loop finishes two rounds; the third is half done.
  EXPECT_EQ(completes, 2);
  EXPECT_EQ(steps, 6);  // 0, 0.5, 1.0, 1.5, 2.0, 2.5

  log.clear();
  TrackEntry* in = state.SetAnimation(0, "in", false);
  Steps(20);
  // Clearing the log doesn't reset the step counter: 25 steps plus the 5 that "in" needs gives 30.
  // The other 15 steps must not complete it again.
  EXPECT_EQ(std::count(log.begin(), log.end(), "30: complete in"), 1);
  EXPECT_EQ(state.GetCurrent(0), in);
  EXPECT_TRUE(in->IsComplete());
  EXPECT_FLOAT_EQ(in->animationTime(), 0.5f);
  EXPECT_FLOAT_EQ(BodyY(), 0.0f);
}

TEST_F(AnimationStateTest, MissingNamesAreIgnoredAndTheTrackPlaysOn) {
  TrackEntry* idle = state.SetAnimation(0, "idle", true);
  // An unknown name or a negative track yields null and leaves the playing entry in place.
  EXPECT_EQ(state.SetAnimation(0, "dance", false), nullptr);
  EXPECT_EQ(state.AddAnimation(0, "dance", false, 0), nullptr);
  EXPECT_EQ(state.SetAnimation(-1, "idle", false), nullptr);
  EXPECT_EQ(state.GetCurrent(0), idle);
  EXPECT_EQ(state.GetCurrent(7), nullptr);
  // Track 3 has nothing to fade out, so no empty entry is made.
  EXPECT_EQ(state.SetEmptyAnimation(3, 0.5f), nullptr);
  AnimationState none;
  EXPECT_EQ(none.SetAnimation(0, "idle", true), nullptr);
  // Updating a state that was never given data must do nothing.
  none.Update(1.0f);
}

TEST_F(AnimationStateTest, EmptyAnimationFadesTheTrackToNothing) {
  state.SetAnimation(0, "wave", true);
  Steps(1);
  EXPECT_FLOAT_EQ(BodyY(), 40.0f);
  TrackEntry* empty = state.SetEmptyAnimation(0, 0.5f);
  ASSERT_NE(empty, nullptr);
  EXPECT_TRUE(empty->isEmptyAnimation());
  Steps(2);  // 0.2 of 0.5 s
  EXPECT_NEAR(BodyY(), 40.0f * 0.6f, 1e-3f);
  Steps(3);
  EXPECT_EQ(state.GetCurrent(0), nullptr);
  EXPECT_FLOAT_EQ(BodyY(), 0.0f);
  // One step of "wave" plus five of fading makes step 6, where both entries end. The empty
  // animation has no name, so its line stops after "end ".
  EXPECT_NE(std::find(log.begin(), log.end(), "6: end wave"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "6: end "), log.end());
}

TEST_F(AnimationStateTest, DefaultMixBlendsAndZeroMixCuts) {
  state.SetDefaultMix(0.2f);
  state.SetAnimation(0, "wave", true);
  Steps(1);
  TrackEntry* in = state.SetAnimation(0, "in", false);
  EXPECT_FLOAT_EQ(in->mixDuration(), 0.2f);
  EXPECT_EQ(in->mixingFrom()->animationName(), "wave");
  // The -80 comes from "in" rising from -100 to 0 over 0.5 s, a fifth of which has passed.
  Steps(1);  // half the mix: halfway between wave (40) and in at 0.1 s (-80)
  EXPECT_NEAR(BodyY(), -20.0f, 1e-3f);
  Steps(1);
  EXPECT_EQ(in->mixingFrom(), nullptr);

  TrackEntry* cut = state.SetAnimation(0, "wave", true);
  // The entry took the 0.2 s default when it was set, so the override has to come afterwards. The
  // zero-length update then lets the cut take effect without moving time on.
  cut->SetMixDuration(0);
  state.Update(0);
  EXPECT_FLOAT_EQ(BodyY(), 40.0f);
}

TEST_F(AnimationStateTest, DelayTimeScaleAndCallbacksThatSetAnimations) {
  state.SetTimeScale(2.0f);
  // This handler replaces the animation from inside the update that completes it.
  state.SetAnimation(0, "in", false)->OnComplete.Add(this, [this](TrackEntry*) {
    state.SetAnimation(0, "idle", true);
  });
  Steps(3);  // 0.6 s of animation: "in" ended at the third step
  EXPECT_EQ(state.GetCurrent(0)->animationName(), "idle");

  state.SetTimeScale(1.0f);
  state.SetAnimation(0, "wave", false);
  TrackEntry* later = state.AddAnimation(0, "in", false, 1.0f);  // a second after wave began
  // "wave" lasts 0.4 s but stays current until the delay is over: still there at 0.9 s, gone at
  // 1.0 s.
  Steps(9);
  EXPECT_EQ(state.GetCurrent(0)->animationName(), "wave");
  Steps(1);
  EXPECT_EQ(state.GetCurrent(0), later);
}

TEST_F(AnimationStateTest, HandlersThatReplaceTheEndingEntryOrAddTracksAreSafe) {
  TrackEntry* wave = state.SetAnimation(0, "wave", false);
  wave->OnEnd.Add(this, [this](TrackEntry*) {
    state.SetAnimation(5, "idle", true);  // a new track while track 0 changes
    state.SetAnimation(0, "idle", true);
  });
  // Setting "in" ends "wave", whose handler sets "idle" before this call returns. The inner
  // request has to win, so "in" must not be current afterwards.
  state.SetAnimation(0, "in", false);
  ASSERT_NE(state.GetCurrent(0), nullptr);
  EXPECT_EQ(state.GetCurrent(0)->animationName(), "idle");
  EXPECT_EQ(state.GetCurrent(5)->animationName(), "idle");
  Steps(12);
  EXPECT_EQ(state.GetCurrent(0)->animationName(), "idle");
}

TEST_F(AnimationStateTest, AddingToAnEmptyTrackWaitsForTheDelay) {
  TrackEntry* e = state.AddAnimation(0, "in", false, 0.3f);
  // The entry is current straight away, though its own time stands still until the delay has
  // passed.
  ASSERT_EQ(state.GetCurrent(0), e);
  Steps(4);  // 0.4 s: 0.1 s into the animation
  EXPECT_NEAR(e->trackTime(), 0.1f, 1e-4f);
  EXPECT_EQ(std::count_if(log.begin(), log.end(),
                          [](const std::string& s) { return s.find("whoosh") != s.npos; }),
            0);
  // At 0.5 s the entry is 0.2 s in, exactly where "whoosh" sits.
  Steps(1);
  EXPECT_NE(std::find(log.begin(), log.end(), "5: event whoosh"), log.end());
}

}  // namespace
