/*
 * Keeps the owned items in five lists by kind plus a count of bought slots, and derives `allItems`
 * from the lists for ownership checks. A purchase is checked first, then paid from the player's
 * coins, then passed to AddToInventory, which files the item, reports it and signals the change.
 * Save turns the lists into ids and Load resolves them against the catalogue, so `allParts` has to
 * be set before Load for any saved item to come back. Load and ClearAll both finish by topping up
 * the default items.
 */
#include "game/catalogue/Inventory.h"

#include <algorithm>
#include <cctype>

#include "engine/serial/FieldVisitor.h"
#include "game/catalogue/BrushData.h"
#include "game/catalogue/HelmetData.h"
#include "game/catalogue/MakeData.h"
#include "game/catalogue/PartData.h"
#include "game/catalogue/VehicleBodyData.h"
#include "game/catalogue/WheelData.h"
#include "game/core/GameConfigData.h"
#include "game/core/PlayerData.h"
#include "game/core/ProgressServices.h"

namespace zk {

namespace {

// The lambda takes unsigned char because std::tolower is undefined for negative values other than
// EOF, which a plain char can hold.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// Null entries and items priced 0 are left out of the count.
template <class T>
int CountCostly(const std::vector<T*>& list) {
  return static_cast<int>(
      std::count_if(list.begin(), list.end(), [](const T* i) { return i && i->cost > 0; }));
}

// Turns saved ids into items in saved order; an absent list gives an empty one. Duplicates are
// dropped by pointer, because the catalogue answers unknown ids with a fallback: two unknown ids
// would otherwise add the same item twice.
template <class Lookup>
std::vector<BuyableItem*> Resolve(const std::optional<std::vector<std::string>>& ids,
                                  Lookup lookup) {
  std::vector<BuyableItem*> out;
  if (!ids) return out;
  for (const std::string& id : *ids) {
    BuyableItem* item = lookup(id);
    if (item != nullptr && std::find(out.begin(), out.end(), item) == out.end())
      out.push_back(item);
  }
  return out;
}

}  // namespace

// Starts on the shared default, because the methods below call `services` without a null check.
Inventory::Inventory() : services(&ProgressServices::Default()) {}

void Inventory::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "playerData", playerData);
  engine::Field(v, "allParts", allParts);
  engine::Field(v, "itemsUnlockedByDefault", itemsUnlockedByDefault);
  engine::Field(v, "OwnedBodies", OwnedBodies);
  engine::Field(v, "OwnedWheels", OwnedWheels);
  engine::Field(v, "OwnedStickers", OwnedStickers);
  engine::Field(v, "OwnedHelmets", OwnedHelmets);
  engine::Field(v, "OwnedParts", OwnedParts);
  engine::Field(v, "ownedSlots", ownedSlots);
}

zk::GameConfigData* Inventory::GameConfigData() const {
  return playerData ? playerData->GameConfigData() : nullptr;
}

// With 2 free slots and 3 bought the result is 5; without a configuration only the bought ones
// count.
int Inventory::OwnedSlots() const {
  const zk::GameConfigData* config = GameConfigData();
  return (config ? config->freeSlots : 0) + ownedSlots;
}

int Inventory::MaxSlots() const {
  const zk::GameConfigData* config = GameConfigData();
  return config ? config->freeSlots + config->maxOwnedSlots : 0;
}

// Rebuilds from scratch because the owned lists are public and can change without `allItems` being
// told. Null entries are carried over, so readers have to skip them.
void Inventory::UpdateAllItems() {
  allItems.clear();
  for (const auto* list : {&OwnedBodies, &OwnedWheels, &OwnedStickers, &OwnedHelmets, &OwnedParts})
    allItems.insert(allItems.end(), list->begin(), list->end());
}

bool Inventory::CheckForItem(std::string_view id) {
  UpdateAllItems();
  return std::any_of(allItems.begin(), allItems.end(),
                     [id](const BuyableItem* i) { return i && i->Id() == id; });
}

// Ownership is decided by id, not by pointer, and across all kinds: two items with the same asset
// name count as one here.
bool Inventory::CheckForItem(const BuyableItem* item) {
  return item != nullptr && CheckForItem(std::string_view(item->Id()));
}

bool Inventory::CanAfford(const BuyableItem* item) const {
  return item != nullptr && playerData != nullptr && playerData->NumCoins() >= item->cost;
}

bool Inventory::CanBuyItem(const BuyableItem* item) {
  return !CheckForItem(item) && CanAfford(item);
}

// CanBuyItem is false for a null item or a missing `playerData`, through CanAfford, so both can be
// used below without another check.
bool Inventory::BuyItem(BuyableItem* item) {
  if (!CanBuyItem(item)) return false;
  playerData->SetNumCoins(playerData->NumCoins() - item->cost);
  AddToInventory(item, true, false);
  return true;
}

// The list is chosen by the object's class, not by its authored `type`. An item of none of these
// classes joins no list, yet the change is still signalled.
void Inventory::AddToInventory(BuyableItem* item, bool wasPurchase, bool addQuietly) {
  if (item == nullptr) return;
  if (!addQuietly) {
    if (wasPurchase) {
      services->TrackContentInteraction("make item purchase", item, "content purchase");
    } else {
      services->ContentUnlockedMilestoneComplete(item);
    }
  }
  std::vector<BuyableItem*>* owned = nullptr;
  // A list size is never -1, so without a catalogue the completion milestone is not reported.
  int costly = -1;
  if (dynamic_cast<HelmetData*>(item)) {
    owned = &OwnedHelmets;
    if (allParts) costly = CountCostly(allParts->Helmets);
  } else if (dynamic_cast<WheelData*>(item)) {
    owned = &OwnedWheels;
    if (allParts) costly = CountCostly(allParts->Wheels);
  } else if (dynamic_cast<BrushData*>(item)) {
    owned = &OwnedStickers;
    if (allParts) costly = CountCostly(allParts->stickerBrushes);
  } else if (dynamic_cast<VehicleBodyData*>(item)) {
    owned = &OwnedBodies;
    if (allParts) costly = CountCostly(allParts->Bodies);
  } else if (dynamic_cast<PartData*>(item)) {
    owned = &OwnedParts;
    if (allParts) costly = CountCostly(allParts->parts);
  }
  if (owned != nullptr) {
    owned->push_back(item);
    if (!addQuietly && static_cast<int>(owned->size()) == costly)
      services->PurchaseAllMilestoneComplete(item);
  }
  // Runs for quiet additions too: `addQuietly` silences only the reports to `services`, not the
  // change signal to the player's data.
  UpdateAllItems();
  DataChanged();
}

bool Inventory::ShouldShowSlotToBuy() const {
  const zk::GameConfigData* config = GameConfigData();
  return config != nullptr && ownedSlots < config->maxOwnedSlots;
}

int Inventory::GetNextSlotCost() const {
  const zk::GameConfigData* config = GameConfigData();
  if (config == nullptr || config->slotCosts.empty()) return 0;
  const std::size_t last = config->slotCosts.size() - 1;
  // With costs {100, 200, 300}, 0 bought slots give 100, 2 give 300 and 7 still give 300; a
  // negative count is treated as 0. The caller's empty-list case has returned by now, so `last`
  // can't wrap around.
  return config->slotCosts[std::min(static_cast<std::size_t>(std::max(ownedSlots, 0)), last)];
}

bool Inventory::CanBuySlot() const {
  // Without a price list no slot is for sale (rather than free).
  const zk::GameConfigData* config = GameConfigData();
  return config != nullptr && !config->slotCosts.empty() && playerData != nullptr &&
         playerData->NumCoins() >= GetNextSlotCost();
}

bool Inventory::BuySlot() {
  if (!CanBuySlot()) return false;
  // The price depends on `ownedSlots`, so the coins have to be taken before the count goes up.
  // With costs {100, 200} and none bought, the first slot costs 100; raising the count first would
  // charge 200.
  playerData->SetNumCoins(playerData->NumCoins() - GetNextSlotCost());
  ownedSlots += 1;
  services->TrackInteraction("garage slot purchase", "content purchase", "", "buyslotevent");
  return true;
}

// Only ids and the slot count are stored. Null entries are skipped by IdsFromList, so a saved list
// can be shorter than the owned one.
InventoryDNA Inventory::Save() const {
  InventoryDNA dna;
  dna.ownedBodies = IdsFromList(OwnedBodies);
  dna.ownedHelmets = IdsFromList(OwnedHelmets);
  dna.ownedStickers = IdsFromList(OwnedStickers);
  dna.ownedParts = IdsFromList(OwnedParts);
  dna.ownedWheels = IdsFromList(OwnedWheels);
  dna.ownedSlots = ownedSlots;
  return dna;
}

void Inventory::Load(const InventoryDNA* dna) {
  if (dna == nullptr) return;
  const MakeData* make = allParts;
  // Wraps a MakeData getter as a function from id to item. Without a catalogue it gives nullptr,
  // which Resolve drops, so the lists end up empty rather than failing.
  auto lookup = [make](auto get) {
    return [make, get](const std::string& id) -> BuyableItem* {
      return make ? (make->*get)(id) : nullptr;
    };
  };
  OwnedBodies = Resolve(dna->ownedBodies, lookup(&MakeData::GetBodyById));
  // Bought paint-type brushes are saved under "ownedStickers" too: an id there is looked up among
  // the stickers, then the paints, so every bought brush comes back.
  OwnedStickers = Resolve(dna->ownedStickers, [make](const std::string& id) -> BuyableItem* {
    return make ? make->GetBrushById(id) : nullptr;
  });
  OwnedHelmets = Resolve(dna->ownedHelmets, lookup(&MakeData::GetHelmetById));
  OwnedParts = Resolve(dna->ownedParts, lookup(&MakeData::GetPartById));
  OwnedWheels = Resolve(dna->ownedWheels, lookup(&MakeData::GetWheelById));
  // A damaged count never takes slots away below none bought.
  ownedSlots = std::max(dna->ownedSlots, 0);
  // Comes after all five lists are restored, so that a default item already in the save is found
  // and not added again.
  AddDefaultItems();
  UpdateAllItems();
}

void Inventory::ClearAll() {
  OwnedBodies.clear();
  OwnedWheels.clear();
  OwnedStickers.clear();
  OwnedHelmets.clear();
  OwnedParts.clear();
  ownedSlots = 0;
  AddDefaultItems();
  UpdateAllItems();
}

// CheckForItem rebuilds `allItems` on each pass, so an item listed twice among the defaults is
// added once. The additions are quiet, as nothing was bought or earned.
void Inventory::AddDefaultItems() {
  for (BuyableItem* item : itemsUnlockedByDefault)
    if (item != nullptr && !CheckForItem(item)) AddToInventory(item, false, true);
}

void Inventory::DataChanged() {
  if (playerData) playerData->DataChanged();
}

// The ids keep the order of the list, which Load preserves in turn.
std::vector<std::string> Inventory::IdsFromList(const std::vector<BuyableItem*>& list) {
  std::vector<std::string> ids;
  ids.reserve(list.size());
  for (const BuyableItem* item : list)
    if (item) ids.push_back(item->Id());
  return ids;
}

// Wheels and parts are labelled by their analytics name, the other kinds by id. Paints share
// BrushData with stickers and so come out as "stickers"; a null item fails each cast and gives
// "unknown" twice.
std::pair<std::string, std::string> Inventory::GetItemNameAndType(const BuyableItem* item) {
  if (auto* h = dynamic_cast<const HelmetData*>(item)) return {"helmets", Lower(h->Id())};
  if (auto* w = dynamic_cast<const WheelData*>(item)) return {"wheels", Lower(w->AnalyticsName())};
  if (auto* b = dynamic_cast<const BrushData*>(item)) return {"stickers", Lower(b->Id())};
  if (auto* v = dynamic_cast<const VehicleBodyData*>(item)) return {"body", Lower(v->Id())};
  if (auto* p = dynamic_cast<const PartData*>(item)) return {"parts", Lower(p->AnalyticsName())};
  return {"unknown", "unknown"};
}

ENGINE_REGISTER_ASSET(Inventory);

}  // namespace zk
