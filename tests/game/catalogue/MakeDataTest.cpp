/*
 * Checks how the catalogue turns ids into items, how blank analytics names are filled in, and when
 * a cup reward falls due and how it is handed over. The assets are made in code, two to a list, so
 * that a real match can be told from the fallback to the first entry. The catalogue tests share
 * one MakeData, filled in SetUp, and alter its lists in place. The reward tests wire a reward, a
 * body, two cups and an inventory together, and attach recording services so that a gift can be
 * told from a purchase.
 */
#include "game/catalogue/MakeData.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/serial/AssetDatabase.h"
#include "game/catalogue/BrushData.h"
#include "game/catalogue/HelmetData.h"
#include "game/catalogue/Inventory.h"
#include "game/catalogue/PartData.h"
#include "game/catalogue/UnlockableData.h"
#include "game/catalogue/VehicleBodyData.h"
#include "game/catalogue/WheelData.h"
#include "game/core/ProgressServices.h"
#include "game/core/Stats.h"
#include "game/results/CupData.h"
#include "game/workshop/Team.h"
#include "game/workshop/TeamMakeData.h"
#include "game/workshop/TeamMenuData.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::AssetDatabase;

// A small catalogue made in code: two of each kind, teams A and B.
class MakeDataTest : public testing_support::EngineTest {
 protected:
  // The base set-up runs before the first Create call, since all the assets below go through the
  // asset database.
  void SetUp() override {
    EngineTest::SetUp();
    make = AssetDatabase::Create<zk::MakeData>("Make");
    for (const char* id : {"BodyA", "BodyB"})
      make->Bodies.push_back(AssetDatabase::Create<zk::VehicleBodyData>(id));
    for (const char* id : {"WheelA", "WheelB"})
      make->Wheels.push_back(AssetDatabase::Create<zk::WheelData>(id));
    for (const char* id : {"PartA", "PartB"})
      make->parts.push_back(AssetDatabase::Create<zk::PartData>(id));
    for (const char* id : {"HelmetA", "HelmetB"})
      make->Helmets.push_back(AssetDatabase::Create<zk::HelmetData>(id));
    for (const char* id : {"PaintA", "PaintB"})
      make->paintBrushes.push_back(AssetDatabase::Create<zk::BrushData>(id));
    for (const char* id : {"StickerA", "StickerB"})
      make->stickerBrushes.push_back(AssetDatabase::Create<zk::BrushData>(id));
    for (const char* id : {"TeamA", "TeamB"}) {
      auto* team = AssetDatabase::Create<zk::Team>(id);
      make->teams.push_back(team);
      // The entry's own name differs from its team's id on purpose. Menu and workshop entries are
      // looked up by the id of their team, so "TeamBMenu" has to count as an unknown id.
      auto* menu = AssetDatabase::Create<zk::TeamMenuData>(std::string(id) + "Menu");
      menu->team = team;
      make->teamsMenuData.push_back(menu);
      auto* workshop = AssetDatabase::Create<zk::TeamMakeData>(std::string(id) + "Make");
      workshop->team = team;
      make->teamsMakeData.push_back(workshop);
    }
  }
  zk::MakeData* make = nullptr;
};

// Each lookup finds the asked-for id in its own list only; anything else yields the list's first.
TEST_F(MakeDataTest, LookupsFindTheirIdOrFallBackToTheFirstEntryOfTheirOwnList) {
  struct Case {
    const char* lookup;
    // The lookups return pointers to different types. Returning the common base lets a single
    // table and a single loop cover them all.
    std::function<const engine::Object*(std::string_view)> get;
    const char* second;  // an id of the list, not its first
    const char* first;
    const char* otherKind;  // an id of another list
  };
  const zk::MakeData& m = *make;
  const Case cases[] = {
      {"body", [&](auto id) { return m.GetBodyById(id); }, "BodyB", "BodyA", "WheelB"},
      {"wheel", [&](auto id) { return m.GetWheelById(id); }, "WheelB", "WheelA", "BodyB"},
      {"part", [&](auto id) { return m.GetPartById(id); }, "PartB", "PartA", "HelmetB"},
      {"helmet", [&](auto id) { return m.GetHelmetById(id); }, "HelmetB", "HelmetA", "PartB"},
      {"paint", [&](auto id) { return m.GetPaintById(id); }, "PaintB", "PaintA", "StickerB"},
      {"sticker", [&](auto id) { return m.GetStickerById(id); }, "StickerB", "StickerA", "PaintB"},
      {"team", [&](auto id) { return m.GetTeamById(id); }, "TeamB", "TeamA", "TeamBMenu"},
      {"team menu", [&](auto id) { return m.GetTeamMenuDataById(id); }, "TeamB", "TeamA",
       "TeamBMenu"},
      {"team make", [&](auto id) { return m.GetTeamMakeDataById(id); }, "TeamB", "TeamA",
       "TeamBMake"},
  };
  // Reduces any result to the id that its lookup goes by: the team's id for menu and workshop
  // entries, the asset name for the rest. Null becomes "(none)", so an unexpected miss fails the
  // comparison instead of crashing the test.
  auto idOf = [](const engine::Object* o) -> std::string {
    if (auto* menu = dynamic_cast<const zk::TeamMenuData*>(o)) return menu->team->Id();
    if (auto* workshop = dynamic_cast<const zk::TeamMakeData*>(o)) return workshop->team->Id();
    return o ? o->name() : "(none)";
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lookup);
    EXPECT_EQ(idOf(c.get(c.second)), c.second);
    EXPECT_EQ(idOf(c.get(c.first)), c.first);
    EXPECT_EQ(idOf(c.get("NoSuchId")), c.first);
    EXPECT_EQ(idOf(c.get("")), c.first);
    // The id exists, but in another list: asking the bodies for "WheelB" must give BodyA.
    EXPECT_EQ(idOf(c.get(c.otherKind)), c.first);
    EXPECT_EQ(idOf(c.get(std::string(c.second) + " ")), c.first) << "ordinal: no trimming";
  }
}

TEST_F(MakeDataTest, LookupsSkipEntriesThatFailedToLoadAndAnEmptyListYieldsNothing) {
  // The gap goes in front, so the fallback has to pass index 0 and settle on BodyA at index 1.
  make->Bodies.insert(make->Bodies.begin(), nullptr);
  // This entry is not null itself, but it has no id to compare. The search for TeamB must step
  // past it without reading through the null team.
  make->teamsMenuData.front()->team = nullptr;  // an entry whose team is missing
  EXPECT_EQ(make->GetBodyById("Nope")->Id(), "BodyA");
  EXPECT_EQ(make->GetBodyById("BodyB")->Id(), "BodyB");
  EXPECT_EQ(make->GetTeamMenuDataById("TeamB")->team->Id(), "TeamB");

  make->Wheels.clear();
  // Clearing the list removes pointers, not assets. WheelA still exists, but the lookup consults
  // the list alone and so finds nothing.
  EXPECT_EQ(make->GetWheelById("WheelA"), nullptr);
  make->teamsMenuData.clear();
  EXPECT_EQ(make->GetRandomTeamMenuData(), nullptr);
}

TEST_F(MakeDataTest, RandomTeamMenuDataReachesEveryEntry) {
  std::set<const zk::TeamMenuData*> seen;
  // If both entries are equally likely, the chance that 200 draws miss one of them is 2 x 0.5^200,
  // so the test does not fail by bad luck in practice.
  for (int i = 0; i < 200; ++i) seen.insert(make->GetRandomTeamMenuData());
  EXPECT_EQ(seen.size(), make->teamsMenuData.size());
  // A null would count towards the size of the set as well, so it is ruled out separately.
  EXPECT_FALSE(seen.count(nullptr));
}

TEST_F(MakeDataTest, AnalyticsNamesFallBackToTheIdWhenBlank) {
  zk::WheelData* wheel = make->Wheels.front();
  zk::PartData* part = make->parts.front();
  // The last value is the UTF-8 form of a no-break space. It takes two bytes, so a check for ASCII
  // white space alone would not treat it as blank.
  for (const char* blank : {"", " ", "\t\n", "\xC2\xA0"}) {
    wheel->analyticsName = blank;
    part->analyticsName = blank;
    EXPECT_EQ(wheel->AnalyticsName(), "WheelA");
    EXPECT_EQ(part->AnalyticsName(), "PartA");
  }
  wheel->analyticsName = "big wheel";
  EXPECT_EQ(wheel->AnalyticsName(), "big wheel");
}

// Stands in for analytics: counts the unlocked-content milestones.
class RecordingServices : public zk::ProgressServices {
 public:
  void ContentUnlockedMilestoneComplete(const zk::BuyableItem* item) override {
    unlocked.push_back(item);
  }
  // Keeps just the item; the two text arguments play no part in these tests.
  void TrackContentInteraction(const std::string&, const zk::BuyableItem* item,
                               const std::string&) override {
    purchases.push_back(item);
  }
  std::vector<const zk::BuyableItem*> unlocked, purchases;
};

class UnlockableDataTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    reward = AssetDatabase::Create<zk::UnlockableData>("Reward");
    prize = AssetDatabase::Create<zk::VehicleBodyData>("Prize");
    reward->vehicleBodyToUnlock = prize;
    inventory = AssetDatabase::Create<zk::Inventory>("Inventory");
    // The inventory reports through this pointer, so it must be set before a test hands anything
    // out.
    inventory->services = &services;
    for (const char* name : {"CupOne", "CupTwo"}) {
      auto* cup = AssetDatabase::Create<zk::CupData>(name);
      // The asset name and cupName are equal, so statistics stored under "CupOne" belong to this
      // cup whichever of the two serves as the key.
      cup->cupName = name;
      cups.push_back(cup);
    }
  }
  zk::UnlockableData* reward = nullptr;
  zk::VehicleBodyData* prize = nullptr;
  zk::Inventory* inventory = nullptr;
  RecordingServices services;
  std::vector<zk::CupData*> cups;
};

TEST_F(UnlockableDataTest, DueOnlyWhenTheBodyIsNotOwnedAndEveryRequiredCupWasWon) {
  zk::Stats stats;
  EXPECT_FALSE(reward->IsUnlocked(*inventory));
  // The condition is that every required cup was won, which holds trivially for an empty list.
  EXPECT_TRUE(reward->CanBeUnlocked(*inventory, stats)) << "no required cups";

  reward->requiredCups = cups;
  EXPECT_FALSE(reward->CanBeUnlocked(*inventory, stats)) << "never played counts as not won";
  // The second number of each pair decides. CupOne at {3, 1} counts as won, CupTwo at {2, 0} still
  // blocks the reward, and CupTwo at {4, 2} completes the set.
  stats.cupStats.Set("CupOne", zk::CupStats{3, 1});
  stats.cupStats.Set("CupTwo", zk::CupStats{2, 0});
  EXPECT_FALSE(reward->CanBeUnlocked(*inventory, stats)) << "played but not won";
  stats.cupStats.Set("CupTwo", zk::CupStats{4, 2});
  EXPECT_TRUE(reward->CanBeUnlocked(*inventory, stats));

  reward->requiredCups.push_back(nullptr);  // a cup that failed to load is never won
  EXPECT_FALSE(reward->CanBeUnlocked(*inventory, stats));
  // The gap is taken out again so that the next refusal can come from ownership alone.
  reward->requiredCups.pop_back();

  // Ownership is read from the inventory's list and not kept in the reward, so adding the body
  // directly is enough to make it count as unlocked.
  inventory->OwnedBodies.push_back(prize);
  EXPECT_TRUE(reward->IsUnlocked(*inventory));
  EXPECT_FALSE(reward->CanBeUnlocked(*inventory, stats)) << "already owned";

  // The cups are still won, but with no body there is nothing to hand over, whatever the
  // statistics say.
  reward->vehicleBodyToUnlock = nullptr;
  EXPECT_FALSE(reward->CanBeUnlocked(*inventory, stats)) << "nothing to give";
}

TEST_F(UnlockableDataTest, UnlockGivesTheBodyAsAReportedGiftNotAPurchase) {
  // This reward has no required cups and the body is not owned yet, so it is due without any
  // statistics.
  reward->Unlock(*inventory);
  EXPECT_TRUE(reward->IsUnlocked(*inventory));
  // Exactly one report, carrying the same body object that the reward points to.
  EXPECT_EQ(services.unlocked, (std::vector<const zk::BuyableItem*>{prize}));
  EXPECT_TRUE(services.purchases.empty());
}

}  // namespace
