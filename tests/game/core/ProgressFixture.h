/*
 * Builds and links the objects that progress code expects to find around it, all in one
 * constructor, and owns them until the world is destroyed. Objects are made from the bottom up,
 * since worlds, cups, rewards and the configuration point to items and levels made before them.
 * The player, the inventory and the standings are then joined to these, and the player's services
 * and clock lead back into the world, where a test can read the calls and move the time. Those
 * links hold the world's address, so it must stay where it was built and not be moved.
 */
#pragma once

// A small world of game data built in code for the progress, inventory and vehicle tests: a
// catalogue, teams, three worlds of two levels, three cups, the configuration, the hand-off
// record, the cup standings, an inventory and a progress with three garage slots. Analytics and
// localiser calls are recorded instead of sent.
#include <memory>
#include <string>
#include <vector>

#include "game/catalogue/BrushData.h"
#include "game/catalogue/HelmetData.h"
#include "game/catalogue/Inventory.h"
#include "game/catalogue/MakeData.h"
#include "game/catalogue/PartData.h"
#include "game/catalogue/SeasonalEvent.h"
#include "game/catalogue/SeasonalEventItem.h"
#include "game/catalogue/UnlockableData.h"
#include "game/catalogue/VehicleBodyData.h"
#include "game/catalogue/WheelData.h"
#include "game/core/GameConfigData.h"
#include "game/core/PlayerData.h"
#include "game/core/ProgressServices.h"
#include "game/core/TransitoryLevelData.h"
#include "game/results/CupData.h"
#include "game/results/CupStandings.h"
#include "game/results/NormalLevelData.h"
#include "game/results/WorldData.h"
#include "game/vehicle/VehicleData.h"
#include "game/workshop/Team.h"

namespace zk::test {

// Every call as one line, e.g. "race world complete|worldcomplete".
class RecordingServices : public ProgressServices {
 public:
  void SetLocaliserLanguage(const std::string& code) override { calls.push_back("lang " + code); }
  void TrackRaceInteraction(const std::string& n, const std::string& e) override {
    calls.push_back("race " + n + "|" + e);
  }
  void TrackContentInteraction(const std::string& n, const BuyableItem* item,
                               const std::string& f) override {
    // Without an item a dash is recorded, so a null pointer is never followed and still shows in
    // the line.
    calls.push_back("content " + n + "|" + (item ? item->Id() : "-") + "|" + f);
  }
  void TrackInteraction(const std::string& n, const std::string& t, const std::string& c,
                        const std::string& e) override {
    calls.push_back("general " + n + "|" + t + "|" + c + "|" + e);
  }
  void ContentUnlockedMilestoneComplete(const BuyableItem* item) override {
    calls.push_back("unlocked " + (item ? item->Id() : "-"));
  }
  void PurchaseAllMilestoneComplete(const BuyableItem* item) override {
    calls.push_back("all " + (item ? item->Id() : "-"));
  }
  // In the order of the calls. Tests empty it between steps to see the calls of one step alone.
  std::vector<std::string> calls;
};

class ProgressWorld {
 public:
  ProgressWorld() {
    for (const char* n : {"Foxes", "Bears", "Owls", "Frogs"}) teams.push_back(Make<Team>(n));
    buggy = Item<VehicleBodyData>("Buggy", 0);
    truck = Item<VehicleBodyData>("Truck", 120);
    // Costs nothing but is left out of the default items below, so owning it shows that the reward
    // was given.
    rocket = Item<VehicleBodyData>("Rocket", 0);
    round = Item<WheelData>("RoundWheel", 0);
    chunky = Item<WheelData>("ChunkyWheel", 60);
    // Differs from the asset name, so a recorded line shows which of the two was used.
    chunky->analyticsName = "Chunky";
    starWheel = Item<WheelData>("StarWheel", 90);
    red = Item<HelmetData>("RedHelmet", 0);
    starHelmet = Item<HelmetData>("StarHelmet", 40);
    spoiler = Item<PartData>("Spoiler", 0);
    horn = Item<PartData>("Horn", 30);
    horn->analyticsName = "Big Horn";
    starSticker = Item<BrushData>("StarSticker", 0);
    heart = Item<BrushData>("HeartSticker", 25);
    redPaint = Item<BrushData>("RedPaint", 10);

    make = Make<MakeData>("MakeData");
    make->teams = teams;
    make->Bodies = {buggy, truck, rocket};
    make->Wheels = {round, chunky, starWheel};
    make->Helmets = {red, starHelmet};
    make->parts = {spoiler, horn};
    make->stickerBrushes = {starSticker, heart};
    make->paintBrushes = {redPaint};

    for (const char* w : {"Forest", "Desert", "Snow"}) {
      WorldData* world = Make<WorldData>(w);
      for (int i = 1; i <= 2; ++i) {
        // Gives Forest1, Forest2, Desert1 and so on, so levels[2] is the first level of the second
        // world and levels[5] the last of all.
        auto* level = Make<NormalLevelData>(std::string(w) + std::to_string(i));
        level->isLocked = true;
        world->LevelData.push_back(level);
        levels.push_back(level);
      }
      // Called only once both levels are in the world's list.
      world->OnLoaded();
      worlds.push_back(world);
    }
    // One level and, below, one cup start open; everything else has to be unlocked by play.
    levels.front()->isLocked = false;
    for (const char* c : {"SunnyCup", "RainbowCup", "ThunderCup"}) {
      CupData* cup = Make<CupData>(c);
      cup->cupName = c;
      cup->isLocked = true;
      // All cups use the same two levels, so a cup is over after two races.
      cup->levels = {levels[0], levels[1]};
      cups.push_back(cup);
    }
    cups.front()->isLocked = false;

    rocketReward = Make<UnlockableData>("RocketReward");
    // Two of the three cups, so winning just one must not give the rocket.
    rocketReward->requiredCups = {cups[0], cups[1]};
    rocketReward->vehicleBodyToUnlock = rocket;

    config = Make<GameConfigData>("GameConfigData");
    // One entry for each place in a field of four, the number of teams made above.
    config->cupPointsAwardedForPosition = {10, 6, 3, 1};
    config->cups = cups;
    config->cupUnlockOrder = cups;
    // Copies pointer by pointer, which also works if the order holds pointers to a base class of
    // these levels.
    config->singleRaceUnlockOrder.assign(levels.begin(), levels.end());
    config->freeSlots = 2;
    config->maxOwnedSlots = 2;
    config->slotCosts = {100, 200, 300};
    // Minutes, whereas the clock counts seconds.
    config->welcomeFrequency = 60;
    config->makeAdFrequency = 3;
    config->raceAdFrequency = 2;
    config->driversEasyDifficulty = 1;
    config->driversMediumDifficulty = 2;
    config->driversHardDifficulty = 3;
    config->availableTeams = teams;
    config->unlockableRewards = {rocketReward};
    seasonal = Make<SeasonalEvent>("Spring");
    seasonalItem = Make<SeasonalEventItem>("SpringHorn");
    seasonalItem->item = horn;
    seasonal->seasonalEventItems = {seasonalItem};
    config->seasonalEvents = {seasonal};

    tld = Make<TransitoryLevelData>("TransitoryLevelData");
    standings = Make<CupStandings>("CupStandings");
    standings->transitoryLevelData = tld;
    standings->gameConfigData = config;
    // Standings and hand-off record point to each other, so both must exist before either link is
    // set.
    tld->SetCupStandings(standings);

    player = Make<PlayerData>("PlayerData");
    inventory = Make<Inventory>("Inventory");
    inventory->playerData = player;
    inventory->allParts = make;
    // One item of each kind, all of them free. Tests of loading expect these to be added to
    // whatever the save lists.
    inventory->itemsUnlockedByDefault = {buggy, round, red, spoiler, starSticker};
    inventory->services = &services;
    // Names count from 1 and indexes from 0: statistics for slots[0] are kept under "Slot1".
    for (int i = 1; i <= 3; ++i) slots.push_back(Make<VehicleData>("Slot" + std::to_string(i)));
    player->gameConfigData = config;
    player->tld = tld;
    player->Inventory = inventory;
    player->vehicleData = slots;
    player->wordData = worlds;
    player->levelData = levels;
    player->services = &services;
    // Reads the member at each call, so a test lets time pass by adding to now, without waiting.
    player->clock = [this] { return now; };
  }

  // A vehicle with every required item, and a part in slot 1.
  void Fill(VehicleData& v, Team* team = nullptr) {
    // Without a team the vehicle gets teams[0], the player's.
    v.team = team ? team : teams[0];
    v.body = truck;
    // Front and rear wheels differ, so mixing them up would show.
    v.wheelFront = chunky;
    v.wheelRear = round;
    v.helmet = starHelmet;
    v.parts = {PartSlotData{horn, 1}};
  }

  // The world keeps ownership and the caller gets a plain pointer, valid as long as the world
  // lives. T must derive from DataAsset to fit into the common list.
  template <class T>
  T* Make(const std::string& name) {
    auto owned = std::make_unique<T>();
    owned->SetName(name);
    // Taken before the move, which leaves owned empty.
    T* raw = owned.get();
    owned_.push_back(std::move(owned));
    return raw;
  }
  template <class T>
  T* Item(const std::string& name, int cost) {
    T* item = Make<T>(name);
    item->cost = cost;
    return item;
  }

  RecordingServices services;
  // In seconds; the pacing test adds 3600 to pass 60 minutes.
  std::int64_t now = 1'700'000'000;
  std::vector<Team*> teams;
  // Like the other plain pointers below, it has no initial value here; the constructor sets each
  // of them and does not own them through these members.
  VehicleBodyData *buggy, *truck, *rocket;
  WheelData *round, *chunky, *starWheel;
  HelmetData *red, *starHelmet;
  PartData *spoiler, *horn;
  BrushData *starSticker, *heart, *redPaint;
  MakeData* make;
  std::vector<WorldData*> worlds;
  std::vector<NormalLevelData*> levels;
  std::vector<CupData*> cups;
  UnlockableData* rocketReward;
  SeasonalEvent* seasonal;
  SeasonalEventItem* seasonalItem;
  GameConfigData* config;
  TransitoryLevelData* tld;
  CupStandings* standings;
  PlayerData* player;
  Inventory* inventory;
  std::vector<VehicleData*> slots;

 private:
  // Declared last and so destroyed first, while the services and the clock value that the assets
  // point to still exist.
  std::vector<std::unique_ptr<engine::DataAsset>> owned_;
};

}  // namespace zk::test
