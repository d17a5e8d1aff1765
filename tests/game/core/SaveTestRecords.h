/*
 * Builds in code the same record that golden_v4.json holds as text, so the tests can compare
 * writing and reading against a fixed pair. The two must change together, since the store tests
 * require the written bytes to equal the file. The values are picked to reach the special cases of
 * the format: absent and blank ids, empty lists, names that need escaping and keys out of order.
 */
#pragma once

// Records shared by the save tests.
#include <string>

#include "game/core/GameSave4.h"

namespace zk::test {

// The record of tests/data/saves/golden_v4.json: every member present, every kind of value.
inline GameSave4 GoldenRecord() {
  GameSave4 g;
  g.saveVersion = 4;
  g.selectedLanguage = "ar";
  g.hasAgreedToTerms = true;
  g.selectedVehiclePosition = 2;
  // The store tests search the golden text for these digits to find where to cut it, so another
  // value has to be changed there too.
  g.coinCount = 1234;
  // Too large for 32 bits, so a timestamp narrowed on the way through the file would show.
  g.lastLaunchTimestamp = 1712345678901LL;

  VehicleDNA painted;
  painted.saveSlotPosition = 0;
  painted.teamId = "Team_Foxes";
  painted.bodyId = "Body_Rocket";
  painted.wheelFrontId = "Wheel_Star";
  painted.wheelBackId = "Wheel_Big";
  painted.parts = {PartSave{0, "Part_Spoiler"}, PartSave{2, "Part_Horn"}};
  painted.helmetId = "Helmet_Red";
  painted.skinB64 =
      "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR4nGP4z8DwHwAFAAH/"
      "q842iQAAAABJRU5ErkJggg==";

  VehicleDNA plain;  // no paint job, no parts: "skinB64" left out, "parts": []
  plain.saveSlotPosition = 2;
  plain.teamId = "Team_Owls";
  plain.bodyId = "Body_Tractor";
  plain.wheelFrontId = "Wheel_Small";
  plain.wheelBackId = "Wheel_Small";
  plain.helmetId = "Helmet_Blue";

  VehicleDNA invalid;  // a white-space helmet id: "IsValid": false; a null body id: left out
  invalid.saveSlotPosition = 3;
  invalid.teamId = "Team_Foxes";
  invalid.wheelFrontId = "";
  invalid.wheelBackId = "Wheel_Big";
  invalid.parts = {PartSave{1, std::nullopt}};
  invalid.helmetId = " \t";

  g.vehicles = std::vector<VehicleDNA>{painted, plain, invalid};

  g.unlocks = Unlocks{std::vector<std::string>{"Level_1_1", "Level_1_2", "Level_2_1"},
                      std::vector<std::string>{"Cup_Sunny"}};

  InventoryDNA inv;
  inv.ownedBodies = std::vector<std::string>{"Body_Rocket", "Body_Tractor"};
  inv.ownedWheels = std::vector<std::string>{"Wheel_Star", "Wheel_Big", "Wheel_Small"};
  inv.ownedStickers = std::vector<std::string>{};
  inv.ownedHelmets = std::vector<std::string>{"Helmet_Red", "Helmet_Blue"};
  inv.ownedParts = std::vector<std::string>{"Part_Spoiler", "Part_Horn"};
  inv.ownedSlots = 2;
  g.inventory = inv;

  g.seasonalEvents = SeasonalEvents{{"halloween2024", "winter2024"}};

  Stats s;
  // Set before "Level_1_1" on purpose: the statistics must keep the order of insertion, and a
  // sorted map would write them differently.
  s.levelStats.Set("Level_1_2", LevelStats{5, 4, 3, 1, 42.5f, 17});
  s.levelStats.Set("Level_1_1", LevelStats{9, 9, 2, 2, 61.0f, 30});
  s.levelStats.Set("Level_2_1", LevelStats{1, 0, 0, 0, 0.0f, 0});
  // A quote, a backslash, a slash and a non-ASCII letter in one key test the escaping of names as
  // well as of values.
  s.levelStats.Set("Level \"quoted\" \\ name/é", LevelStats{1, 1, 1, 3, 0.1f, 1});
  s.cupStats.Set("Cup_Sunny", CupStats{3, 1});
  VehicleStats vs;
  vs.cupStats.Set("Cup_Sunny", CupStats{2, 1});
  vs.hasChanged = true;
  s.vehicleStats.Set("Vehicle_Slot_0", vs);
  // An entry with nothing but defaults must still be written and read back, not dropped.
  s.vehicleStats.Set("Vehicle_Slot_2", VehicleStats{});
  g.stats = s;
  return g;
}

}  // namespace zk::test
