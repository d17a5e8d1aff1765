/*
 * Checks the opponents' speed table twice: on hand-made tables passed through OnLoaded, and on the
 * tables of the levels in the asset folder. The second test relies on the assets having been
 * loaded by the fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/serial/AssetDatabase.h"
#include "game/race/RaceOpponentSpeeds.h"
#include "game/results/NormalLevelData.h"
#include "tests/support/EngineFixture.h"

namespace {

TEST(RaceOpponentSpeedsTest, GenerationLaysOutTheFirstFourEntries) {
  struct Case {
    bool generate;
    int offset;
    std::vector<float> in, out;
  };
  const Case cases[] = {
      {true, 5, {80, 0, 0, 0}, {80, 85, 90, 95}},
      {true, -10, {100, 1, 2, 3, 42}, {100, 90, 80, 70, 42}},  // entries past four are kept
      {true, 5, {70}, {70, 75, 80, 85}},  // a short table is filled up, not read past its end
      {true, 5, {}, {}},
      {false, 5, {80, 1, 2, 3}, {80, 1, 2, 3}},
  };
  for (const Case& k : cases) {
    zk::RaceOpponentSpeeds s;
    s.ShouldGenerate = k.generate;
    s.SpeedOffset = k.offset;
    s.Speeds = k.in;
    // Entry i becomes the first speed plus i times the offset, so 80 with an offset of 5 gives 80,
    // 85, 90, 95. An empty table has no first speed to start from and stays empty.
    s.OnLoaded();
    EXPECT_EQ(s.Speeds, k.out) << k.generate << " " << k.offset << " " << k.in.size();
  }
}

class LevelSpeedsTest : public testing_support::EngineTest {
 protected:
  LevelSpeedsTest() { assetsDir = ZK_ASSETS_DIR; }
};

TEST_F(LevelSpeedsTest, EveryNormalLevelHasAGeneratedSpeedTable) {
  const auto levels = engine::AssetDatabase::GetAll<zk::NormalLevelData>();
  ASSERT_FALSE(levels.empty());
  for (const zk::NormalLevelData* level : levels) {
    SCOPED_TRACE(level->name());
    const zk::RaceOpponentSpeeds* s = level->OpponentSpeeds();
    ASSERT_NE(s, nullptr);
    // Stops here on a short table, since the loop below reads up to index 3.
    ASSERT_GE(s->Speeds.size(), 4u);
    for (std::size_t i = 1; i < 4; ++i)
      EXPECT_FLOAT_EQ(s->Speeds[i] - s->Speeds[i - 1], static_cast<float>(s->SpeedOffset));
  }
  EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
