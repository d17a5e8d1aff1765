/*
 * Drives particle systems built in code through play, pause, stop and clear, counting live
 * particles after a known number of 0.02 s frames. The fixture's helper returns a stopped one-shot
 * burst with no steady emission, and each test changes what it needs before calling Play, so the
 * expected counts can be worked out by hand.
 */
#include "engine/anim/ParticleSystem.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "tests/support/EngineFixture.h"

namespace {

class ParticleSystemTest : public testing_support::EngineTest {
 protected:
  engine::ParticleSystem* Burst(int count) {
    auto* go = engine::GameObject::Create("splat");
    auto* ps = go->AddComponent<engine::ParticleSystem>();
    ps->Stop(true);  // made in code: playOnAwake already started it
    ps->looping = false;
    ps->duration = 0.5f;
    ps->emissionRate = 0;
    ps->burstCount = count;
    ps->startLifetime = 0.3f;
    return ps;
  }
};

TEST_F(ParticleSystemTest, OneShotBurstStopsByItselfWhenItsLastParticleDies) {
  auto* ps = Burst(12);
  EXPECT_TRUE(ps->isStopped());
  ps->Play();
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_EQ(ps->particleCount(), 12);
  Frames(16);  // 0.32 s: the particles are dead, the duration is not over
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_TRUE(ps->isPlaying());
  // 26 frames make 0.52 s, past the 0.5 s duration, so the system now stops without a call.
  Frames(10);
  EXPECT_TRUE(ps->isStopped());
}

TEST_F(ParticleSystemTest, StopPauseAndPlay) {
  auto* ps = Burst(5);
  ps->looping = true;
  ps->emissionRate = 50;
  ps->startLifetime = 10;
  ps->Play();
  Frames(10);  // 0.2 s at 50 a second
  // 5 from the burst plus 50 x 0.2 = 10 from the rate; the 10 s lifetime lets none die during the
  // test.
  EXPECT_EQ(ps->particleCount(), 15);
  ps->Pause();
  EXPECT_TRUE(ps->isPaused());
  Frames(10);
  EXPECT_EQ(ps->particleCount(), 15);
  ps->Play();
  EXPECT_TRUE(ps->isPlaying());
  Frames(10);
  // Resuming adds ten more but no second burst, and the paused time is not caught up.
  EXPECT_EQ(ps->particleCount(), 25);
  ps->Stop();
  EXPECT_TRUE(ps->isStopped());
  EXPECT_FALSE(ps->isEmitting());
  Frames(10);
  EXPECT_EQ(ps->particleCount(), 25);  // stopping ends emission, not the particles out
  ps->Stop(true);
  EXPECT_EQ(ps->particleCount(), 0);
  // The cap is below the burst of 5, so even the burst is cut to 3.
  ps->maxParticles = 3;
  ps->Play();
  Frames(10);
  EXPECT_EQ(ps->particleCount(), 3);
}

TEST_F(ParticleSystemTest, SameSeedSameParticlesAndTheGameClockRulesThem) {
  auto* a = Burst(20);
  auto* b = Burst(20);
  a->gravityModifier = b->gravityModifier = 1;
  a->Play();
  b->Play();
  Frames(5);
  EXPECT_EQ(a->bounds().center, b->bounds().center);
  EXPECT_EQ(a->bounds().extents, b->bounds().extents);
  const auto before = a->bounds();
  engine::Time::SetTimeScale(0);
  Frames(10);
  EXPECT_EQ(a->bounds().extents, before.extents);
}

}  // namespace
