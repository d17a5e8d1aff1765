/*
 * Drives the inventory through purchases, gifts, slot buying, saving, loading and resetting, and
 * checks coins, owned lists and analytics after each. The tests run against the small world of
 * ProgressWorld, whose services record calls as strings in the order they come. Every test starts
 * from the default items, because the fixture clears the inventory first. A typical test sets the
 * coins, empties the recorded calls, acts, and then compares; emptying the record matters, since
 * earlier steps may have left entries in it.
 */
#include "game/catalogue/Inventory.h"

#include <gtest/gtest.h>

#include "tests/game/core/ProgressFixture.h"

namespace zk {
namespace {

class InventoryTest : public ::testing::Test {
 protected:
  InventoryTest() { inv.ClearAll(); }
  std::vector<std::string>& calls() { return w.services.calls; }
  int changes() const { return changes_; }
  // Counting starts with this call, so coins given before it do not show up in the total.
  void CountChanges() {
    w.player->OnDataChange.Add(this, [this] { ++changes_; });
  }

  test::ProgressWorld w;
  // A reference into the world above, so w must stay declared before it: members are initialised
  // in declaration order.
  Inventory& inv = *w.inventory;
  int changes_ = 0;
};

TEST_F(InventoryTest, BuyingTakesTheCostAndRefusalsChangeNothing) {
  w.player->SetNumCoins(120);
  CountChanges();
  calls().clear();
  EXPECT_TRUE(inv.BuyItem(w.truck));  // exactly its cost
  EXPECT_EQ(w.player->NumCoins(), 0);
  EXPECT_TRUE(inv.CheckForItem(w.truck));
  EXPECT_TRUE(inv.CheckForItem("Truck"));
  EXPECT_EQ(changes(), 2);  // coins, then ownership
  // No "all" entry follows the purchase. The default body and the truck make two owned against one
  // priced body, and the milestone needs the two counts to be equal.
  EXPECT_EQ(calls(),
            (std::vector<std::string>{"content make item purchase|Truck|content purchase"}));

  w.player->SetNumCoins(1000);
  EXPECT_FALSE(inv.BuyItem(w.truck));  // owned already
  w.player->SetNumCoins(59);
  EXPECT_FALSE(inv.BuyItem(w.chunky));  // one coin short
  EXPECT_FALSE(inv.BuyItem(nullptr));
  EXPECT_EQ(w.player->NumCoins(), 59);
  // The default Buggy and the Truck. The refused second purchase of the truck added no duplicate.
  EXPECT_EQ(inv.OwnedBodies.size(), 2u);
  EXPECT_FALSE(inv.CheckForItem(w.chunky));
}

TEST_F(InventoryTest, AnalyticsByHowAnItemArrives) {
  calls().clear();
  inv.AddToInventory(w.heart, false, true);  // quietly
  inv.ClearAll();  // the default body alone matches the one priced body: still quiet
  EXPECT_TRUE(calls().empty());
  inv.AddToInventory(w.starHelmet, false);  // a gift
  EXPECT_EQ(calls(), (std::vector<std::string>{"unlocked StarHelmet"}));
  calls().clear();
  // The milestone fires when the owned count of a kind reaches the number of its priced items:
  // the free default wheel and one bought make two, as many as the two priced wheels.
  w.player->SetNumCoins(500);
  inv.BuyItem(w.chunky);
  EXPECT_EQ(calls(),
            (std::vector<std::string>{"content make item purchase|ChunkyWheel|content purchase",
                                      "all ChunkyWheel"}));
  // Three wheels are now owned against two priced ones. The count has moved past equality, so the
  // milestone does not fire again and the purchase stays the last call.
  inv.BuyItem(w.starWheel);
  EXPECT_EQ(calls().back(), "content make item purchase|StarWheel|content purchase");
}

TEST_F(InventoryTest, SlotPricesFollowTheListAndStopAtItsLastPrice) {
  // freeSlots 2, maxOwnedSlots 2, prices {100, 200, 300}.
  struct Case {
    int ownedSlots;
    int nextCost;
    bool offered;
  };
  // The price index is ownedSlots held within the list: 5 uses index 2 and gives 300, -3 uses
  // index 0 and gives 100. A slot is offered only while ownedSlots is below 2, so at 2 a price is
  // still returned although nothing is for sale.
  for (Case c : {Case{0, 100, true}, Case{1, 200, true}, Case{2, 300, false}, Case{5, 300, false},
                 Case{-3, 100, true}}) {
    inv.ownedSlots = c.ownedSlots;
    EXPECT_EQ(inv.GetNextSlotCost(), c.nextCost) << c.ownedSlots;
    EXPECT_EQ(inv.ShouldShowSlotToBuy(), c.offered) << c.ownedSlots;
  }
  inv.ownedSlots = 0;
  // The total adds the free slots to the bought ones, 2 + 0 here; the maximum is 2 free plus 2
  // that can be bought.
  EXPECT_EQ(inv.OwnedSlots(), 2);
  EXPECT_EQ(inv.MaxSlots(), 4);
  // One coin less than the first two slots cost together (100 + 200), so the first purchase
  // succeeds and the second must fail.
  w.player->SetNumCoins(299);
  calls().clear();
  EXPECT_TRUE(inv.BuySlot());
  EXPECT_FALSE(inv.BuySlot());  // 199 left, 200 asked
  EXPECT_EQ(w.player->NumCoins(), 199);
  EXPECT_EQ(inv.OwnedSlots(), 3);
  EXPECT_EQ(
      calls(),
      (std::vector<std::string>{"general garage slot purchase|content purchase||buyslotevent"}));
  w.config->slotCosts.clear();  // no prices: nothing for sale, rather than free slots
  // One bought slot is still under the limit of two and 199 coins remain, so the missing prices
  // alone cause the refusal.
  EXPECT_FALSE(inv.CanBuySlot());
}

TEST_F(InventoryTest, SaveListsIdsByKindInOwnershipOrder) {
  w.player->SetNumCoins(1000);
  inv.BuyItem(w.horn);
  inv.BuyItem(w.redPaint);  // a paint is a brush: saved with the stickers
  inv.ownedSlots = 2;
  const InventoryDNA dna = inv.Save();
  // The default items were added when the fixture cleared the inventory, so they lead each list
  // and purchases follow.
  EXPECT_EQ(dna.ownedBodies, (std::vector<std::string>{"Buggy"}));
  EXPECT_EQ(dna.ownedParts, (std::vector<std::string>{"Spoiler", "Horn"}));
  EXPECT_EQ(dna.ownedStickers, (std::vector<std::string>{"StarSticker", "RedPaint"}));
  // The bought slots alone are saved: 2, not the 4 that OwnedSlots() would report with the free
  // ones.
  EXPECT_EQ(dna.ownedSlots, 2);
}

TEST_F(InventoryTest, OwnershipAfterLoad) {
  using Ids = std::vector<std::string>;
  // The lists are optional so that a list absent from the record can be told from one that is
  // present but empty. Both end with the defaults.
  struct Case {
    const char* what;
    std::optional<Ids> stickers;
    std::optional<Ids> wheels;
    Ids expectStickers;
    Ids expectWheels;
  };
  // An id that is not found resolves to the first item of its kind. "Gone" therefore becomes
  // StarSticker, which is also the default and is not added a second time, while {"Gone",
  // "ChunkyWheel"} becomes RoundWheel and then ChunkyWheel.
  const Case cases[] = {
      {"ids as saved, defaults added after",
       Ids{"HeartSticker"},
       Ids{"StarWheel"},
       {"HeartSticker", "StarSticker"},
       {"StarWheel", "RoundWheel"}},
      {"the same id twice is owned once",
       Ids{"HeartSticker", "HeartSticker"},
       Ids{},
       {"HeartSticker", "StarSticker"},
       {"RoundWheel"}},
      {"an unknown id gives the first item",
       Ids{"Gone"},
       Ids{"Gone", "ChunkyWheel"},
       {"StarSticker"},
       {"RoundWheel", "ChunkyWheel"}},
      {"a bought paint, saved with the stickers, is owned again",
       Ids{"RedPaint", "HeartSticker"},
       Ids{},
       {"RedPaint", "HeartSticker", "StarSticker"},
       {"RoundWheel"}},
      {"absent lists own only the defaults",
       std::nullopt,
       std::nullopt,
       {"StarSticker"},
       {"RoundWheel"}},
  };
  for (const Case& c : cases) {
    InventoryDNA dna;
    dna.ownedStickers = c.stickers;
    dna.ownedWheels = c.wheels;
    dna.ownedSlots = 1;
    // The same inventory serves all cases, so a match also shows that Load discards what the
    // previous case left behind.
    inv.Load(&dna);
    EXPECT_EQ(Inventory::IdsFromList(inv.OwnedStickers), c.expectStickers) << c.what;
    EXPECT_EQ(Inventory::IdsFromList(inv.OwnedWheels), c.expectWheels) << c.what;
    // No case fills the list of bodies, so the default one is all that is expected.
    EXPECT_EQ(Inventory::IdsFromList(inv.OwnedBodies), Ids{"Buggy"}) << c.what;
    EXPECT_EQ(inv.ownedSlots, 1) << c.what;
  }
  calls().clear();
  inv.Load(nullptr);  // no record: nothing changes
  EXPECT_EQ(inv.ownedSlots, 1);
  EXPECT_TRUE(calls().empty());  // defaults are added quietly
}

TEST_F(InventoryTest, ResetLeavesExactlyTheDefaultItems) {
  w.player->SetNumCoins(1000);
  inv.BuyItem(w.truck);
  inv.BuyItem(w.heart);
  inv.BuySlot();
  inv.ClearAll();
  EXPECT_EQ(Inventory::IdsFromList(inv.OwnedBodies), (std::vector<std::string>{"Buggy"}));
  EXPECT_EQ(Inventory::IdsFromList(inv.OwnedStickers), (std::vector<std::string>{"StarSticker"}));
  // One default item for each of these three kinds.
  EXPECT_EQ(inv.OwnedHelmets.size() + inv.OwnedWheels.size() + inv.OwnedParts.size(), 3u);
  EXPECT_EQ(inv.ownedSlots, 0);
}

TEST_F(InventoryTest, AnalyticsLabelsByKind) {
  // The label is in lower case. It comes from the item's analytics name where there is one
  // (ChunkyWheel gives "chunky", Horn gives "big horn") and otherwise from the id, as with
  // "roundwheel". Paints count as stickers, and a null item gives "unknown" twice.
  const std::pair<const BuyableItem*, std::pair<std::string, std::string>> cases[] = {
      {w.starHelmet, {"helmets", "starhelmet"}}, {w.chunky, {"wheels", "chunky"}},
      {w.round, {"wheels", "roundwheel"}},       {w.heart, {"stickers", "heartsticker"}},
      {w.redPaint, {"stickers", "redpaint"}},    {w.truck, {"body", "truck"}},
      {w.horn, {"parts", "big horn"}},           {nullptr, {"unknown", "unknown"}},
  };
  for (const auto& [item, labels] : cases)
    EXPECT_EQ(Inventory::GetItemNameAndType(item), labels) << (item ? item->Id() : "none");
}

}  // namespace
}  // namespace zk
