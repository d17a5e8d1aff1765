/*
 * Keeps a player's progress between loads and saves and works out what a finished race or cup
 * opens up. Load spreads a save record over the configured assets (vehicle slots, inventory,
 * levels, cups) and Save gathers it back, so a saved member needs handling in both. A finished
 * race or cup goes to Stats first, then to its unlock order, then to the reward check, because
 * later steps read what earlier ones wrote. Locked flags sit on the level and cup assets, while
 * the lists of unlocked names are what a save carries. Configured asset pointers may be null and
 * are tested before use.
 */
#include "game/core/PlayerData.h"

#include <algorithm>
#include <chrono>
#include <unordered_map>

#include "engine/render/Sprite.h"
#include "engine/serial/FieldVisitor.h"
#include "game/catalogue/Inventory.h"
#include "game/catalogue/SeasonalEvent.h"
#include "game/catalogue/UnlockableData.h"
#include "game/catalogue/VehicleBodyData.h"
#include "game/core/Counter.h"
#include "game/core/GameConfigData.h"
#include "game/core/ProgressServices.h"
#include "game/core/SaveStore.h"
#include "game/core/TransitoryLevelData.h"
#include "game/results/CupData.h"
#include "game/results/CupStandings.h"
#include "game/results/NormalLevelData.h"
#include "game/results/RaceResult.h"
#include "game/results/WorldData.h"
#include "game/vehicle/VehicleData.h"

namespace zk {

namespace {

bool Contains(const std::vector<std::string>& list, const std::string& name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

// Matches by pointer identity, not by name. An entry that is null or not listed gives -1, so a
// caller that adds 1 to find the next entry lands on index 0.
template <class T>
int IndexOf(const std::vector<T*>& list, const T* entry) {
  if (entry == nullptr) return -1;
  auto it = std::find(list.begin(), list.end(), entry);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

}  // namespace

PlayerData::PlayerData() : services(&ProgressServices::Default()) {}

std::int64_t PlayerData::SystemNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

void PlayerData::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "gameConfigData", gameConfigData);
  engine::Field(v, "tld", tld);
  engine::Field(v, "numCoins", numCoins);
  engine::Field(v, "LastLaunchTimestamp", lastLaunchTimestamp);
  engine::Field(v, "selectedLanguage", selectedLanguage);
  engine::Field(v, "HasAgreedToTerms", hasAgreedToTerms);
  engine::Field(v, "Inventory", Inventory);
  engine::Field(v, "vehicleData", vehicleData);
  engine::Field(v, "wordData", wordData);
  engine::Field(v, "levelData", levelData);
  engine::Field(v, "unlockedSingleRaceLevels", unlockedSingleRaceLevels);
  engine::Field(v, "unlockedCups", unlockedCups);
}

void PlayerData::AddCoins(int amount) {
  SetNumCoins(AddClamped(numCoins, amount));
}

// The count is stored before the event fires, so a listener that asks NumCoins gets the new value.
// The value is taken as given; clamping happens in AddCoins.
void PlayerData::SetNumCoins(int value) {
  numCoins = value;
  OnDataChange.Invoke();
}

void PlayerData::SetSelectedLanguage(const std::string& code) {
  services->SetLocaliserLanguage(code);
  selectedLanguage = code;
}

bool PlayerData::HasMadeVehicle() const {
  return std::any_of(vehicleData.begin(), vehicleData.end(),
                     [](const VehicleData* v) { return v && v->IsValid(); });
}

bool PlayerData::HasMadeVehicleDNA() const {
  return std::any_of(vehicleData.begin(), vehicleData.end(),
                     [](const VehicleData* v) { return v && v->IsSaveable(); });
}

bool PlayerData::HasMadeSingleVehicle() const {
  return std::count_if(vehicleData.begin(), vehicleData.end(),
                       [](const VehicleData* v) { return v && v->IsValid(); }) == 1;
}

// World 1 counts as completed once the second world (index 1) is unlocked; with fewer than two
// worlds the answer is false.
bool PlayerData::HasCompletedWorld1() const {
  return wordData.size() > 1 && wordData[1] && !wordData[1]->Locked();
}

bool PlayerData::HasCompletedWorld2() const {
  return wordData.size() > 2 && wordData[2] && !wordData[2]->Locked();
}

bool PlayerData::ShouldShowWelcomePanel() {
  const std::int64_t now = clock();
  // A time still to come (a clock set back, a damaged save) would hold the reward back until
  // then: count from now instead.
  if (lastLaunchTimestamp > now) {
    lastLaunchTimestamp = now;
    return false;
  }
  // Dividing by 60.0 keeps the part minutes: with a frequency of 30, 1799 seconds give 29.98 and
  // are too early, while 1800 give 30.0 and are due. Without a configuration the frequency is 0,
  // so the panel is due at once.
  const double minutes = static_cast<double>(now - lastLaunchTimestamp) / 60.0;
  const int frequency = gameConfigData ? gameConfigData->welcomeFrequency : 0;
  if (minutes < frequency) return false;
  lastLaunchTimestamp = now;
  return true;
}

bool PlayerData::ShouldShowMakeAd() {
  // With a frequency of 3 the count runs 1, 2, 3; the third ask answers true and restarts from 0.
  // A frequency of 1 or less answers true on every ask.
  makeAdCount += 1;
  if (makeAdCount < (gameConfigData ? gameConfigData->makeAdFrequency : 0)) return false;
  makeAdCount = 0;
  return true;
}

bool PlayerData::ShouldShowRaceAd() {
  raceAdCount += 1;
  if (raceAdCount < (gameConfigData ? gameConfigData->raceAdFrequency : 0)) return false;
  raceAdCount = 0;
  return true;
}

void PlayerData::SingleRaceStarted(const LevelData* level) {
  Stats.SingleRaceStarted(level);
}

// Stats must hear of the race first: the unlock step reads the level's finish count from it, and
// the reward check takes it as input.
void PlayerData::SingleRaceCompleted(LevelData* level, const RaceResult& playerResult) {
  Stats.SingleRaceCompleted(level, playerResult);
  UnlockNextSingleRaceLevel(level);
  CheckForNewUnlocks();
}

void PlayerData::CupLevelStarted(const CupStandings& cupStandings,
                                 const VehicleData* playerVehicle) {
  Stats.CupLevelStarted(cupStandings, playerVehicle);
}

void PlayerData::CupLevelCompleted(const CupStandings& cupStandings,
                                   const VehicleData* playerVehicle) {
  Stats.CupLevelCompleted(cupStandings, playerVehicle);
  // Races before the cup's last one only reach Stats; they open no cup and trigger no reward
  // check.
  if (!cupStandings.HasCupFinished()) return;
  UnlockCup(cupStandings);
  CheckForNewUnlocks();
}

void PlayerData::Notify(UnlockNotificationType type, engine::Sprite* sprite) {
  unlockNotifications.emplace_back(type, sprite);
}

void PlayerData::UnlockNextSingleRaceLevel(const LevelData* completed) {
  if (gameConfigData == nullptr) return;
  const std::vector<LevelData*>& order = gameConfigData->singleRaceUnlockOrder;
  const int i = IndexOf(order, completed);
  // For a completed level at index 1 in an order of 4, the next is index 2. At index 3 the sum is
  // 4, which is not below the size, so control falls through to the end-of-order report.
  if (i + 1 < static_cast<int>(order.size())) {
    LevelData* next = order[static_cast<std::size_t>(i + 1)];
    // The name list, not the isLocked flag, decides whether the level is already open. Finishing
    // the same level again therefore brings no second notification or report.
    if (next == nullptr || Contains(unlockedSingleRaceLevels, next->name())) return;
    unlockedSingleRaceLevels.push_back(next->name());
    next->isLocked = false;
    if (tld) tld->SetJustUnlockedLevel(next);
    WorldData* completedWorld = completed ? completed->world : nullptr;
    // A world is announced only when the next level crosses into a different one. With no
    // completed level, any world the next level has counts as different.
    if (next->world != nullptr && next->world != completedWorld) {
      if (tld) tld->SetJustUnlockedWorld(next->world);
      Notify(UnlockNotificationType::World, next->world->WorldSelectImage);
      services->TrackRaceInteraction("world complete", "worldcomplete");
    }
    return;
  }
  // The last level of the order: reported on its first finish only.
  if (Stats.GetLevelStats(completed).numFinishes == 1) {
    services->TrackRaceInteraction("world complete", "worldcomplete");
    services->TrackRaceInteraction("game complete", "gamecomplete");
  }
}

void PlayerData::UnlockCup(const CupStandings& cupStandings) {
  // Standings finished without a cup (advanced while idle) have no place in the order to count
  // from; they must not open the first cup.
  if (gameConfigData == nullptr || cupStandings.Cup() == nullptr) return;
  const std::vector<CupData*>& order = gameConfigData->cupUnlockOrder;
  const int i = IndexOf(order, static_cast<const CupData*>(cupStandings.Cup()));
  if (i + 1 >= static_cast<int>(order.size())) return;
  CupData* next = order[static_cast<std::size_t>(i + 1)];
  if (next == nullptr || Contains(unlockedCups, next->cupName)) return;
  unlockedCups.push_back(next->cupName);
  next->isLocked = false;
  if (tld) tld->SetJustUnlockedCup(next);
  Notify(UnlockNotificationType::Cup, next->cupSprite);
}

void PlayerData::CheckForNewUnlocks() {
  // Without an inventory there is nowhere to put a reward (and no way to see it is owned).
  if (gameConfigData == nullptr || Inventory == nullptr) return;
  for (UnlockableData* reward : gameConfigData->unlockableRewards) {
    if (reward == nullptr) continue;
    // Each reward is tested just before it is given, so a reward later in the list is judged
    // against an inventory that already holds the earlier ones.
    if (!reward->CanBeUnlocked(*Inventory, Stats)) continue;
    reward->Unlock(*Inventory);
    Notify(UnlockNotificationType::Vehicle, reward->unlockSprite);
  }
}

void PlayerData::InitNewUserData() {
  // Starting the stamp at now makes a new player wait the full welcomeFrequency before the first
  // welcome panel.
  lastLaunchTimestamp = clock();
  SeasonalEvents = zk::SeasonalEvents{};
  initialised = true;
}

void PlayerData::Load(const GameSave4& data, TransitoryLevelData* transitoryData) {
  TransitoryLevelData* handOff = transitoryData ? transitoryData : tld;
  SetSelectedLanguage(data.selectedLanguage.value_or(""));
  hasAgreedToTerms = data.hasAgreedToTerms;
  numCoins = data.coinCount;
  // Listeners run here with the language, consent and coins already loaded, but before the
  // unlocks, inventory, statistics and vehicles are.
  OnDataChange.Invoke();
  lastLaunchTimestamp = data.lastLaunchTimestamp;
  // Absent members (a damaged file the store could only partly recover) read as empty.
  const Unlocks unlocks = data.unlocks.value_or(Unlocks{});
  unlockedSingleRaceLevels = unlocks.unlockedSingleRaceLevels.value_or(std::vector<std::string>{});
  unlockedCups = unlocks.unlockedCups.value_or(std::vector<std::string>{});
  if (Inventory) {
    // A record without an inventory is loaded as one that owns nothing, with the slot count set to
    // 0 explicitly. When there is no inventory asset, the record is held in carriedInventory for
    // Save to write back.
    InventoryDNA empty;
    empty.ownedSlots = 0;
    Inventory->Load(data.inventory ? &*data.inventory : &empty);
    carriedInventory.reset();
  } else {
    carriedInventory = data.inventory;
  }
  SeasonalEvents = data.seasonalEvents.value_or(zk::SeasonalEvents{});
  Stats = data.stats.value_or(zk::Stats{});

  // Flags are only opened here, never closed: a level or cup missing from the saved names keeps
  // the flag its asset already has.
  for (NormalLevelData* level : levelData)
    if (level && Contains(unlockedSingleRaceLevels, level->name())) level->isLocked = false;
  if (gameConfigData)
    for (CupData* cup : gameConfigData->cupUnlockOrder)
      if (cup && Contains(unlockedCups, cup->cupName)) cup->isLocked = false;

  unplacedVehicles.clear();
  loadedSelectedVehiclePosition = data.selectedVehiclePosition;
  const std::vector<VehicleDNA> saved = data.vehicles.value_or(std::vector<VehicleDNA>{});
  // Of several records for one position only the last counts: it is the one the player sees.
  // Keeping an earlier one would bring it back into the slot once the player deletes the vehicle
  // there (the store keeps a copy of such a file).
  std::unordered_map<int, std::size_t> lastAt;
  // Later indices overwrite earlier ones. Positions 2, 0, 2 leave lastAt with 2 → 2 and 0 → 1, so
  // the loop below skips record 0 and loads records 1 and 2.
  for (std::size_t k = 0; k < saved.size(); ++k) lastAt[saved[k].saveSlotPosition] = k;
  for (std::size_t k = 0; k < saved.size(); ++k) {
    const int pos = saved[k].saveSlotPosition;
    if (lastAt[pos] != k) continue;
    // A negative position, one past the list or one whose slot is null gives no slot; the record
    // is then kept aside so that the next save does not lose it.
    VehicleData* slot = pos >= 0 && pos < static_cast<int>(vehicleData.size())
                            ? vehicleData[static_cast<std::size_t>(pos)]
                            : nullptr;
    if (slot == nullptr) {
      unplacedVehicles.push_back(saved[k]);
      continue;
    }
    slot->SetDNA(saved[k]);
    slot->SetIsBuilt(false);
    if (data.selectedVehiclePosition == pos && handOff) handOff->SetSelectedVehicle(slot);
  }
  initialised = true;
}

GameSave4 PlayerData::Save(int saveVersion, int selectedVehiclePosition) const {
  GameSave4 out;
  out.saveVersion = saveVersion;
  out.selectedLanguage = selectedLanguage;
  out.hasAgreedToTerms = hasAgreedToTerms;
  out.selectedVehiclePosition = selectedVehiclePosition;
  out.coinCount = numCoins;
  out.lastLaunchTimestamp = lastLaunchTimestamp;
  // Vehicles without a slot (a position beyond the slot list) first; their positions never
  // name a slot, so none of them can take one.
  std::vector<VehicleDNA> vehicles = unplacedVehicles;
  for (std::size_t i = 0; i < vehicleData.size(); ++i) {
    VehicleData* v = vehicleData[i];
    if (v == nullptr) continue;
    // Although Save is const, it changes the vehicles it points to: their DNA is refreshed before
    // IsSaveable is asked, and the slot index is stamped on both the live DNA and the copy. The
    // index wins over whatever position the DNA held.
    v->RefreshDNA();
    if (!v->IsSaveable()) continue;
    VehicleDNA dna = *v->DNA();
    dna.saveSlotPosition = static_cast<int>(i);
    v->DNA()->saveSlotPosition = static_cast<int>(i);
    vehicles.push_back(std::move(dna));
  }
  out.vehicles = std::move(vehicles);
  out.unlocks = Unlocks{unlockedSingleRaceLevels, unlockedCups};
  if (Inventory) {
    out.inventory = Inventory->Save();
  } else if (carriedInventory) {
    out.inventory = carriedInventory;
    // This runs before the seasonal record and statistics are filled in, so anything put into
    // those two members here is replaced below.
    SaveStore::Repair(out);
  } else {
    // Each list is made present but empty, because an empty optional would be left out of the
    // written file.
    InventoryDNA none;
    none.ownedBodies.emplace();
    none.ownedWheels.emplace();
    none.ownedStickers.emplace();
    none.ownedHelmets.emplace();
    none.ownedParts.emplace();
    none.ownedSlots = 0;
    out.inventory = none;
  }
  // Written even before one was made, so the file always holds every member loading needs.
  out.seasonalEvents = SeasonalEvents.value_or(zk::SeasonalEvents{});
  out.stats = Stats;
  return out;
}

void PlayerData::ClearAll() {
  numCoins = 50;
  lastLaunchTimestamp = clock();
  for (VehicleData* v : vehicleData)
    if (v) v->ClearAll();
  unplacedVehicles.clear();
  // All levels are locked first and the front one is then reopened, so a cleared player has a
  // level to start with. Only its flag is set; its name does not enter unlockedSingleRaceLevels.
  for (NormalLevelData* level : levelData)
    if (level) level->isLocked = true;
  if (!levelData.empty() && levelData.front()) levelData.front()->isLocked = false;
  if (gameConfigData)
    for (SeasonalEvent* e : gameConfigData->seasonalEvents)
      if (e) e->ClearAll();
  unlockNotifications.clear();
  unlockedSingleRaceLevels.clear();
  unlockedCups.clear();
  if (Inventory) {
    Inventory->ClearAll();
  } else {
    carriedInventory.reset();
  }
  Stats.ClearAll();
  initialised = true;
}

int PlayerData::SelectedVehiclePosition() const {
  if (tld == nullptr) return loadedSelectedVehiclePosition;
  // The selection is looked up among the slots at the time of asking, so it follows the vehicle
  // and not a stored number. No selection, or a vehicle outside the slots, gives -1 and is
  // reported as 0.
  const int i = IndexOf(vehicleData, static_cast<const VehicleData*>(tld->SelectedVehicle()));
  return i < 0 ? 0 : i;
}

GameSave4 PlayerData::Record() const {
  return Save(SaveStore::saveVersion, SelectedVehiclePosition());
}

ENGINE_REGISTER_ASSET(PlayerData);

}  // namespace zk
