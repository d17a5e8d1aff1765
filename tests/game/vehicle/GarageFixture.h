#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Application.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputInjector.h"
#include "engine/serial/AssetDatabase.h"
#include "engine/ui/RectTransform.h"
#include "game/catalogue/Inventory.h"
#include "game/catalogue/MakeData.h"
#include "game/core/DataManager.h"
#include "game/core/GameConfigData.h"
#include "game/core/PlayerData.h"
#include "game/core/TransitoryLevelData.h"
#include "game/demo/RaceDemoDirector.h"
#include "game/vehicle/GarageScreenController.h"
#include "game/vehicle/VehicleData.h"
#include "game/vehicle/VehicleShowcase.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDir.h"

namespace testing_support {

// The shipped game headless with a real private files folder, to open the garage scene with a
// player prepared by the test. The window size can be chosen (screenshots at several aspects).
class GarageFixture : public ::testing::Test {
 protected:
  void SetUp() override { Start(1280, 720); }
  void TearDown() override { Stop(); }

  void Start(int width, int height) {
    testing_support::PinDesktopLocale();
    engine::Log::SetSink([this](engine::Log::Level level, const std::string& m) {
      if (level == engine::Log::Level::Error) errors.push_back(m);
    });
    engine::ApplicationOptions options;
    options.headless = true;
    options.frameTime = 0.02f;
    options.seed = 7;
    options.assetsDir = ZK_ASSETS_DIR;
    options.generatedDir = ZK_GENERATED_DIR;
    options.dataDir = dataDir->path();
    options.windowWidth = width;
    options.windowHeight = height;
    // Frames are drawn only when a screenshot asks for one, unless a test draws them all.
    options.drawHeadless = drawFrames;
    ASSERT_TRUE(engine::Application::Init(options));
    started = true;
    // The progress loads from the private folder, as at boot.
    zk::DataManager::Ensure();
    player = engine::AssetDatabase::Get<zk::PlayerData>("PlayerData");
    tld = engine::AssetDatabase::Get<zk::TransitoryLevelData>("TransitoryLevelData");
    config = engine::AssetDatabase::Get<zk::GameConfigData>("GameConfigData");
    make = engine::AssetDatabase::Get<zk::MakeData>("MakeData");
    ASSERT_NE(player, nullptr);
    ASSERT_NE(player->Inventory, nullptr);
  }
  void Stop() {
    if (!started) return;
    engine::InputInjector::Clear();
    engine::Application::Shutdown();
    engine::Log::SetSink({});
    started = false;
  }
  // A new run on a new, empty private folder.
  void Fresh(int width = 1280, int height = 720) {
    Stop();
    dataDir = std::make_unique<TempDir>();
    Start(width, height);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::Application::Step();
  }
  bool drawFrames = false;  // for the next Start

  // Puts one of the demo designs, painted when asked, into a garage slot.
  void Fill(int slot, int design, bool painted) {
    zk::VehicleData* data = player->vehicleData.at(static_cast<std::size_t>(slot));
    zk::VehicleDNA dna = zk::RaceDemoDirector::DemoDesign(static_cast<std::uint32_t>(design));
    dna.saveSlotPosition = slot;
    data->SetDNA(dna);
    data->SetIsBuilt(false);
    data->Build(make);
    if (painted) data->SetPaintedTexture(zk::VehicleShowcase::MakePaintJob(design));
  }

  zk::GarageScreenController* OpenGarage(int frames = 60) {
    engine::SceneManager::LoadScene("2_GarageScene");
    Frames(frames);
    return Garage();
  }
  static zk::GarageScreenController* Garage() {
    return engine::FindObjectOfType<zk::GarageScreenController>();
  }
  static std::string ActiveScene() {
    engine::Scene* s = engine::SceneManager::GetActiveScene();
    return s ? s->name() : "";
  }
  static bool Shown(engine::Component* c) {
    return c != nullptr && c->gameObject()->activeInHierarchy();
  }
  // Screen centre of a UI control on an overlay canvas.
  static glm::vec2 ScreenCentre(engine::Component* c) {
    const auto corners = dynamic_cast<engine::RectTransform*>(c->transform())->GetWorldCorners();
    return glm::vec2(corners[0] + corners[2]) * 0.5f;
  }
  void Tap(engine::Component* c, int settle = 30) {
    engine::InputInjector::Tap(ScreenCentre(c));
    Frames(settle);
  }
  std::optional<zk::GameSave4> SavedFile() const { return zk::DataManager::Instance()->LoadSave(); }
  bool SaveExists() const {
    return std::filesystem::exists(std::filesystem::path(dataDir->path()) / "gameSave.json");
  }

  std::unique_ptr<TempDir> dataDir = std::make_unique<TempDir>();
  std::vector<std::string> errors;
  bool started = false;
  zk::PlayerData* player = nullptr;
  zk::TransitoryLevelData* tld = nullptr;
  zk::GameConfigData* config = nullptr;
  zk::MakeData* make = nullptr;
};

}  // namespace testing_support
