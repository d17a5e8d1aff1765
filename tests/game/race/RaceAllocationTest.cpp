#include <gtest/gtest.h>

#include <cstdint>

#include "bench/RaceSetup.h"
#include "engine/ui/text/TextLayout.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/FrameAllocations.h"

namespace {

// A nine-racer race on the first cup's first track, drawn every frame at 1280x720 and 60 Hz
// (simulation, track, parallax, cars, particles, HUD), as the benchmarks run it.
TEST(RaceAllocationTest, SteadyRaceFramesAllocateNothingButTextThatChanged) {
  testing_support::PinDesktopLocale();
  engine::ApplicationOptions o = bench::RaceOptions(1.0f / 60.0f);
  o.drawHeadless = true;
  o.windowWidth = 1280;
  o.windowHeight = 720;
  bench::Race race;
  ASSERT_TRUE(bench::StartRace(race, 8, o));
  // Four seconds after the green light: every car has been in view and over a jump, pools and
  // lists have their size.
  for (int i = 0; i < 240; ++i) engine::Application::Step();

  std::uint64_t layouts = 0;
  const auto counted = testing_support::CountFrameAllocations(
      300, [&](int) { layouts = engine::TextLayout::builtCount(); },
      // A HUD text that changed (the coin count, a hint) is laid out anew: that allocates.
      [&] { return engine::TextLayout::builtCount() != layouts; });
  EXPECT_TRUE(race.info->IsRaceInProgress());
  EXPECT_EQ(counted.allocatingFrames, 0) << counted.report;
  // Text changes are rare: almost every frame makes nothing at all.
  EXPECT_LE(counted.excusedFrames, counted.frames / 20);
  engine::Application::Shutdown();
}

}  // namespace
