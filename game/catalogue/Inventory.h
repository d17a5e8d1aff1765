#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/serial/DataAsset.h"
#include "engine/serial/TypeRegistry.h"
#include "game/core/InventoryDNA.h"

namespace zk {

class BuyableItem;
class GameConfigData;
class MakeData;
class PlayerData;
class ProgressServices;

// Which catalogue items the player owns, by kind, and how many garage slots they bought;
// purchases with the coins of the player's progress.
class Inventory : public engine::DataAsset {
 public:
  ENGINE_TYPE_NAME(Inventory)
  Inventory();
  void Visit(engine::FieldVisitor& v) override;

  PlayerData* playerData = nullptr;  // the owner: coins and configuration
  MakeData* allParts = nullptr;      // the catalogue
  std::vector<BuyableItem*> itemsUnlockedByDefault;
  std::vector<BuyableItem*> OwnedBodies;
  std::vector<BuyableItem*> OwnedWheels;
  std::vector<BuyableItem*> OwnedStickers;  // brushes
  std::vector<BuyableItem*> OwnedHelmets;
  std::vector<BuyableItem*> OwnedParts;
  int ownedSlots = 0;  // bought beyond the free ones
  ProgressServices* services;

  // Slots the player can use, and the most they can ever have.
  int OwnedSlots() const;
  int MaxSlots() const;
  zk::GameConfigData* GameConfigData() const;

  bool CheckForItem(const BuyableItem* item);
  bool CheckForItem(std::string_view id);
  bool CanAfford(const BuyableItem* item) const;
  bool CanBuyItem(const BuyableItem* item);
  // Refused (false, nothing changes) when owned already or not affordable.
  bool BuyItem(BuyableItem* item);
  // Makes the item owned; it is not checked for being owned already. Quietly: nothing is
  // reported to analytics.
  void AddToInventory(BuyableItem* item, bool wasPurchase, bool addQuietly = false);

  bool ShouldShowSlotToBuy() const;
  // The price of the next slot; past the end of the price list its last price.
  int GetNextSlotCost() const;
  bool CanBuySlot() const;
  bool BuySlot();

  InventoryDNA Save() const;
  // Restores ownership by id (unknown ids give the first item of their kind; an absent list owns
  // nothing of that kind), then adds the default items not owned. Nothing for no record.
  void Load(const InventoryDNA* dna);
  // Back to the default items and no bought slots.
  void ClearAll();
  void UpdateAllItems();

  static std::vector<std::string> IdsFromList(const std::vector<BuyableItem*>& list);
  // (type label, name label) for analytics.
  static std::pair<std::string, std::string> GetItemNameAndType(const BuyableItem* item);

 private:
  void AddDefaultItems();
  void DataChanged();

  std::vector<BuyableItem*> allItems;
};

}  // namespace zk
