// The shipped catalogue and team data load cleanly and every lookup list holds entries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/serial/AssetDatabase.h"
#include "game/catalogue/BrushData.h"
#include "game/catalogue/HelmetData.h"
#include "game/catalogue/MakeData.h"
#include "game/catalogue/PartData.h"
#include "game/catalogue/UnlockableData.h"
#include "game/catalogue/VehicleBodyData.h"
#include "game/catalogue/WheelData.h"
#include "game/core/PlayerData.h"
#include "game/workshop/CharacterSplashData.h"
#include "game/workshop/RaceTeamDataLookup.h"
#include "game/workshop/Team.h"
#include "game/workshop/TeamMakeData.h"
#include "game/workshop/TeamMenuData.h"
#include "game/workshop/TeamMenuDataLookup.h"
#include "game/workshop/TeamRaceData.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::AssetDatabase;

// The folder is set in the constructor, which gtest runs before SetUp, so it is already in place
// when set-up steps read it.
class CatalogueAssetsTest : public testing_support::EngineTest {
 protected:
  CatalogueAssetsTest() { assetsDir = ZK_ASSETS_DIR; }
};

// Scans for a null entry without dereferencing any. An empty list passes, so this does not replace
// the separate checks that each list holds something.
template <class T>
bool NoneMissing(const std::vector<T*>& list) {
  for (T* e : list)
    if (e == nullptr) return false;
  return true;
}

TEST_F(CatalogueAssetsTest, EveryLookupListHoldsEntries) {
  // The streamed message is evaluated only when the assertion fails, and then the list has at
  // least one error, so front() is never called on an empty list.
  ASSERT_TRUE(errors.empty()) << errors.front();
  ASSERT_NE(AssetDatabase::Get<zk::PlayerData>("PlayerData"), nullptr);
  const auto makes = AssetDatabase::GetAll<zk::MakeData>();
  // This has to be an ASSERT: the next line dereferences front(), which is invalid on an empty
  // list.
  ASSERT_EQ(makes.size(), 1u);
  const zk::MakeData& m = *makes.front();

  EXPECT_FALSE(m.Teams().empty());
  EXPECT_FALSE(m.TeamsMenuData().empty());
  EXPECT_FALSE(m.TeamsMakeData().empty());
  EXPECT_FALSE(m.PaintBushes().empty());
  EXPECT_FALSE(m.StickerBrushes().empty());
  EXPECT_FALSE(m.Parts().empty());
  EXPECT_FALSE(m.Helmets.empty());
  EXPECT_FALSE(m.Wheels.empty());
  EXPECT_FALSE(m.Bodies.empty());
  EXPECT_TRUE(NoneMissing(m.teams) && NoneMissing(m.teamsMenuData) &&
              NoneMissing(m.teamsMakeData) && NoneMissing(m.paintBrushes) &&
              NoneMissing(m.stickerBrushes) && NoneMissing(m.parts) && NoneMissing(m.Helmets) &&
              NoneMissing(m.Wheels) && NoneMissing(m.Bodies));

  // Each item sits in the list of its kind and says so.
  for (auto* b : m.Bodies) EXPECT_EQ(b->Type(), zk::ItemType::VehicleBody) << b->Id();
  for (auto* w : m.Wheels) EXPECT_EQ(w->Type(), zk::ItemType::Wheel) << w->Id();
  for (auto* p : m.parts) EXPECT_EQ(p->Type(), zk::ItemType::Part) << p->Id();
  for (auto* h : m.Helmets) EXPECT_EQ(h->Type(), zk::ItemType::Helmet) << h->Id();
  // A brush states its kind twice, as an item type and as a brushType. Both are compared because
  // one can be right while the other is wrong.
  for (auto* b : m.paintBrushes) {
    EXPECT_EQ(b->Type(), zk::ItemType::Paint) << b->Id();
    EXPECT_EQ(b->brushType, zk::BrushType::Paint) << b->Id();
  }
  for (auto* b : m.stickerBrushes) {
    EXPECT_EQ(b->Type(), zk::ItemType::Sticker) << b->Id();
    EXPECT_EQ(b->brushType, zk::BrushType::Sticker) << b->Id();
  }
  // Every team shows in the menus and the workshop.
  for (auto* t : m.teams) {
    // An id without a match yields the first entry instead of null, so a mere null check would
    // prove nothing. Comparing the team pointer shows that the entry really belongs to this team.
    EXPECT_EQ(m.GetTeamMenuDataById(t->Id())->team, t);
    EXPECT_EQ(m.GetTeamMakeDataById(t->Id())->team, t);
  }
}

TEST_F(CatalogueAssetsTest, TeamLookupsAndRewardsAreFilled) {
  ASSERT_TRUE(errors.empty()) << errors.front();
  const auto race = AssetDatabase::GetAll<zk::RaceTeamDataLookup>();
  const auto menu = AssetDatabase::GetAll<zk::TeamMenuDataLookup>();
  ASSERT_EQ(race.size(), 1u);
  ASSERT_EQ(menu.size(), 1u);
  // The reference is to the asset itself, not to an element of the returned list, so it does not
  // depend on how long that list lives.
  const zk::MakeData& m = *AssetDatabase::GetAll<zk::MakeData>().front();
  for (auto* t : m.teams) {
    ASSERT_NE(race.front()->GetTeamByID(t->Id()), nullptr) << t->Id();
    EXPECT_EQ(menu.front()->GetTeamMenuDataById(t->Id())->team, t);
  }
  // A race takes up to three opponents.
  EXPECT_EQ(race.front()->GetTeamsExcluding(m.teams.front()->Id(), 3).size(), 3u);
  EXPECT_FALSE(AssetDatabase::GetAll<zk::CharacterSplashData>().empty());

  const auto rewards = AssetDatabase::GetAll<zk::UnlockableData>();
  // With no rewards the loop below would pass without checking anything.
  ASSERT_FALSE(rewards.empty());
  for (auto* r : rewards) {
    // A reward without a body can never fall due, because CanBeUnlocked is false when there is
    // nothing to give.
    ASSERT_NE(r->vehicleBodyToUnlock, nullptr) << r->name();
    // An empty cup list counts as all cups won, so such a reward would be due from the start.
    EXPECT_FALSE(r->requiredCups.empty()) << r->name();
  }
}

}  // namespace
