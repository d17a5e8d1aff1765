/*
 * Gives vehicle tests a short way from catalogue ids to a vehicle in the scene. Data looks up
 * team, body, wheels and helmet through Item and fills a VehicleData, which BuildVehicle then
 * turns into a Vehicle under a new root object. The caller owns the data, and BuildVehicle passes
 * on its address.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/serial/AssetDatabase.h"
#include "game/catalogue/HelmetData.h"
#include "game/catalogue/MakeData.h"
#include "game/catalogue/PartData.h"
#include "game/catalogue/VehicleBodyData.h"
#include "game/catalogue/WheelData.h"
#include "game/vehicle/Vehicle.h"
#include "game/vehicle/VehicleData.h"
#include "game/workshop/Team.h"
#include "tests/support/EngineFixture.h"

namespace vehicle_test {

// The game's own catalogue and templates in a fresh headless engine.
class VehicleTest : public testing_support::EngineTest {
 protected:
  VehicleTest() { assetsDir = ZK_ASSETS_DIR; }

  template <class T>
  static T* Item(const std::string& id) {
    T* item = engine::AssetDatabase::Get<T>(id);
    // A wrong id fails the test with the id in the message, but EXPECT does not stop it, so the
    // null still goes back to the caller.
    EXPECT_NE(item, nullptr) << id;
    return item;
  }

  // A complete vehicle of the given body; parts are added by the tests.
  std::unique_ptr<zk::VehicleData> Data(const std::string& bodyId,
                                        const std::string& front = "RoundWheel",
                                        const std::string& rear = "ChunkyWheel") {
    auto d = std::make_unique<zk::VehicleData>();
    d->SetTeam(Item<zk::Team>("Foxes"));
    d->SetBody(Item<zk::VehicleBodyData>(bodyId));
    d->SetWheel(Item<zk::WheelData>(front), true);
    d->SetWheel(Item<zk::WheelData>(rear), false);
    d->SetHelmet(Item<zk::HelmetData>("StarHelmet"));
    return d;
  }

  zk::Vehicle* BuildVehicle(const zk::VehicleData& data) {
    engine::GameObject* root = engine::GameObject::Create("Racers");
    return zk::Vehicle::Build(&data, root->transform());
  }
};

}  // namespace vehicle_test
