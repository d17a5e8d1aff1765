/*
 * Checks that the random generator can be repeated from a seed or a saved state and keeps to its
 * bounds, and that the math helpers round, clamp and wrap as expected at their edges. The
 * generator's state is global, so each random test seeds it first.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/core/Mathf.h"
#include "engine/core/Random.h"

namespace {

TEST(Random, SameSeedSameStream) {
  engine::Random::InitState(42);
  std::vector<int> a;
  for (int i = 0; i < 20; ++i) a.push_back(engine::Random::Range(0, 1000));
  engine::Random::InitState(42);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(engine::Random::Range(0, 1000), a[static_cast<size_t>(i)]);
  engine::Random::InitState(43);
  int same = 0;
  for (int i = 0; i < 20; ++i) same += engine::Random::Range(0, 1000) == a[static_cast<size_t>(i)];
  // Two different streams may agree by chance now and then, so a few matches out of 20 are
  // allowed.
  EXPECT_LT(same, 5);
}

TEST(Random, IntegerRangesExcludeTheUpperBoundFloatRangesIncludeBoth) {
  engine::Random::InitState(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int v = engine::Random::Range(-2, 3);
    EXPECT_GE(v, -2);
    EXPECT_LT(v, 3);
    seen.insert(v);
    const float f = engine::Random::Range(1.0f, 2.0f);
    EXPECT_GE(f, 1.0f);
    EXPECT_LE(f, 2.0f);
  }
  // The range -2 to 3 holds five values, -2 to 2, and 2000 draws are plenty to meet each of them.
  EXPECT_EQ(seen.size(), 5u);
  // An empty or reversed range gives back its first argument.
  EXPECT_EQ(engine::Random::Range(5, 5), 5);
  EXPECT_EQ(engine::Random::Range(5, 1), 5);
}

TEST(Random, StateCanBeSavedAndRestored) {
  engine::Random::InitState(1);
  const auto s = engine::Random::state();
  const float first = engine::Random::value();
  engine::Random::SetState(s);
  EXPECT_EQ(engine::Random::value(), first);
}

struct RoundCase {
  float in;
  int out;
};

TEST(Mathf, RoundToIntGoesToEvenOnHalves) {
  const RoundCase cases[] = {{0.5f, 0},   {1.5f, 2}, {2.5f, 2},  {-0.5f, 0},
                             {-1.5f, -2}, {2.6f, 3}, {-2.4f, -2}};
  for (const auto& c : cases) EXPECT_EQ(engine::Mathf::RoundToInt(c.in), c.out) << c.in;
}

// At four decimals 1.23445 and 1.23455 lie halfway: the first goes down to the even 4, the second
// up to the even 6. 12.34567 is no tie and rounds normally.
TEST(Mathf, RoundHalfEvenToDecimals) {
  EXPECT_DOUBLE_EQ(engine::Mathf::RoundHalfEven(1.23445, 4), 1.2344);
  EXPECT_DOUBLE_EQ(engine::Mathf::RoundHalfEven(1.23455, 4), 1.2346);
  EXPECT_DOUBLE_EQ(engine::Mathf::RoundHalfEven(12.34567, 4), 12.3457);
}

TEST(Mathf, ClampLerpMoveTowardsRepeat) {
  EXPECT_EQ(engine::Mathf::Clamp01(1.5f), 1.0f);
  EXPECT_EQ(engine::Mathf::Lerp(0, 10, 2), 10.0f);
  EXPECT_EQ(engine::Mathf::LerpUnclamped(0, 10, 2), 20.0f);
  EXPECT_EQ(engine::Mathf::MoveTowards(0, 10, 3), 3.0f);
  EXPECT_EQ(engine::Mathf::MoveTowards(9, 10, 3), 10.0f);
  EXPECT_NEAR(engine::Mathf::Repeat(370, 360), 10.0f, 1e-4);
  // Negative input wraps up into the range: -10 becomes 350, not -10.
  EXPECT_NEAR(engine::Mathf::Repeat(-10, 360), 350.0f, 1e-4);
  EXPECT_NEAR(engine::Mathf::DeltaAngle(350, 10), 20.0f, 1e-4);
  EXPECT_NEAR(engine::Mathf::InverseLerp(2, 4, 3), 0.5f, 1e-6);
}

}  // namespace
