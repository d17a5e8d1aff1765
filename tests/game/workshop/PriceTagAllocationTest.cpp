#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/serial/AssetDatabase.h"
#include "engine/ui/text/TextLayout.h"
#include "game/core/DataManager.h"
#include "game/core/PlayerData.h"
#include "game/core/TransitoryLevelData.h"
#include "game/ui/Carousel.h"
#include "game/workshop/BuyableCarouselItem.h"
#include "game/workshop/MakeSceneAnimationController.h"
#include "game/workshop/MakeSceneController.h"
#include "game/workshop/Station.h"
#include "tests/support/DrawnGameOptions.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/FrameAllocations.h"
#include "tests/support/TempDir.h"

namespace {

void Frames(int n) {
  for (int i = 0; i < n; ++i) engine::Application::Step();
}

// The workshop for a new player, drawn every frame at 1280x720 and 60 Hz, moving on to the
// parts station: its cards come in, grow and shrink with their places and the current one swells.
// Their price texts are laid out when made and when they settle at a new size, not again for
// every frame of those animations (a layout costs dozens of allocations).
TEST(PriceTagAllocationTest, CardsGrowingAndShrinkingDoNotLayOutTheirPricesEveryFrame) {
  testing_support::PinDesktopLocale();
  testing_support::TempDir dir;
  ASSERT_TRUE(engine::Application::Init(testing_support::DrawnGameOptions(dir.path(), 3)));
  zk::DataManager::Ensure();
  auto* player = engine::AssetDatabase::Get<zk::PlayerData>("PlayerData");
  auto* tld = engine::AssetDatabase::Get<zk::TransitoryLevelData>("TransitoryLevelData");
  ASSERT_NE(player, nullptr);
  tld->SetSelectedVehicle(player->vehicleData.front());
  engine::SceneManager::LoadScene("4_MakeScene");
  Frames(240);
  auto* make = engine::FindObjectOfType<zk::MakeSceneController>();
  ASSERT_NE(make, nullptr);
  // The helpers peek in at random moments: not part of this.
  if (make->AnimationController != nullptr) make->AnimationController->StopCharacterAnims();

  // On to the first station whose row shows prices, counting each arrival frame by frame.
  int prices = 0;
  std::vector<std::uint64_t> layouts;  // per frame
  testing_support::FrameAllocations counted;
  for (int step = 0; step < 6 && prices == 0; ++step) {
    make->NextStation();
    layouts.clear();
    std::uint64_t before = engine::TextLayout::builtCount();
    counted = testing_support::CountFrameAllocations(
        240,
        [&](int i) {
          if (i > 0) layouts.push_back(engine::TextLayout::builtCount() - before);
          before = engine::TextLayout::builtCount();
        },
        [] { return false; });
    layouts.push_back(engine::TextLayout::builtCount() - before);
    zk::Station* station = make->CurrentStation();
    ASSERT_NE(station, nullptr);
    if (station->partCarousel == nullptr) continue;
    for (engine::GameObject* card : station->partCarousel->Items())
      if (auto* item = card->GetComponent<zk::BuyableCarouselItem>(); item && item->PriceShown())
        ++prices;
  }
  ASSERT_GT(prices, 0) << "a new player sees prices in the workshop";

  // After the frame that made the cards' texts: how often and how many frames in a row.
  std::size_t first = 0;
  while (first < layouts.size() && layouts[first] == 0) ++first;
  std::uint64_t again = 0;
  int run = 0, longestRun = 0;
  std::string trace;
  for (std::size_t i = first + 1; i < layouts.size(); ++i) {
    again += layouts[i];
    run = layouts[i] > 0 ? run + 1 : 0;
    longestRun = std::max(longestRun, run);
    trace += std::to_string(layouts[i]);
  }
  EXPECT_LE(again, static_cast<std::uint64_t>(prices) * 2)
      << trace << "; " << counted.allocations << " allocations in the arrival";
  EXPECT_LE(longestRun, 2) << trace;
  engine::Application::Shutdown();
}

}  // namespace
