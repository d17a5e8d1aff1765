#include <gtest/gtest.h>

#include <cstdint>

#include "bench/RaceSetup.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/text/TextLayout.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/FrameAllocations.h"

namespace {

// A nine-racer race on the first cup's first track, drawn every frame at 1280x720 and 60 Hz
// (simulation, track, parallax, cars, particles, HUD), as the benchmarks run it.
TEST(RaceAllocationTest, SteadyRaceFramesAllocateOnlyForNewTextsAndPictures) {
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
  std::size_t uploaded = 0;
  const auto& device = engine::RenderSystem::instance()->device();
  const auto counted = testing_support::CountFrameAllocations(
      300,
      [&](int) {
        layouts = engine::TextLayout::builtCount();
        uploaded = device.textureCount();
      },
      // A HUD text that changed (the coin count, a hint) is laid out anew, and a picture shown
      // for the first time goes to the GPU (its pixels leave memory then): those allocate.
      [&] {
        return engine::TextLayout::builtCount() != layouts || device.textureCount() > uploaded;
      });
  EXPECT_TRUE(race.info->IsRaceInProgress());
  EXPECT_EQ(counted.allocatingFrames, 0) << counted.report;
  // Text changes are rare: almost every frame makes nothing at all.
  EXPECT_LE(counted.excusedFrames, counted.frames / 20);
  engine::Application::Shutdown();
}

}  // namespace
