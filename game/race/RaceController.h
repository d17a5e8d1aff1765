#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/serial/TypeRegistry.h"
#include "game/results/RaceInfoData.h"
#include "game/vehicle/ShowcaseVehicle.h"

namespace engine {
class Animator;
class GameObject;
class Template;
class VirtualCamera;
}  // namespace engine

namespace zk {

class BaseVehicleController;
class MakeData;
class OpponentsController;
class PlayerData;
class ProgressIndicator;
class RaceTeamDataLookup;
class TransitoryLevelData;
class VehicleControllerV2;
class VehicleData;

// Runs the race scene around the shared race record: builds the chosen level, builds and
// settles the racers once a difficulty is known, orders them by progress every frame (positions
// and the banana crosshair) and tears the race down when the results screen asks.
class RaceController : public engine::Component {
 public:
  using RacerList = RaceInfoData::RacerList;

  ENGINE_TYPE_NAME(RaceController)
  RaceController();
  ~RaceController() override;
  void Visit(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Scene settings.
  TransitoryLevelData* tld = nullptr;
  RaceInfoData* raceInfo = nullptr;
  PlayerData* playerData = nullptr;
  std::vector<engine::VirtualCamera*> playerCameras;
  engine::VirtualCamera* billboardCam = nullptr;
  engine::Animator* cameraStateAnimator = nullptr;
  ProgressIndicator* raceProgressIndicator = nullptr;
  std::vector<VehicleData*> opponents;  // designs, by opponent number
  // Designs written as ids, for scenes without design assets; they fill `opponents` at start.
  std::vector<ShowcaseVehicle> opponentDesigns;
  MakeData* makeData = nullptr;
  engine::GameObject* vehicleContainer = nullptr;
  // Holders of a racer: a template, else a copy of an inactive scene object with the scene's
  // tuning, else a bare holder with the controller.
  engine::Template* playerTemplate = nullptr;
  engine::Template* opponentTemplate = nullptr;
  engine::GameObject* playerPrototype = nullptr;
  engine::GameObject* opponentPrototype = nullptr;
  RaceTeamDataLookup* raceTeamLookup = nullptr;
  engine::Template* crosshairTemplate = nullptr;
  engine::VirtualCamera* battlecam = nullptr;
  engine::Template* bananaTemplate = nullptr;
  engine::Template* bananaSplatTemplate = nullptr;

  // Seconds between switching a racer's physics on and freezing it on the track.
  static constexpr float kSettleSeconds = 2.0f;
  static constexpr float kDropHeight = 10.0f;
  static constexpr float kVolcanicDrag = 0.15f;
  static constexpr float kVolcanicMaxSpeed = 100.0f;
  // A banana throw: time scale while the skin flies, real seconds from the hit until full speed
  // and until the splat goes, and the camera priority that puts the battle camera in front.
  static constexpr float kSlowMotionScale = 0.1f;
  static constexpr float kSlowMotionAfterHitSeconds = 1.2f;
  static constexpr float kSplatSeconds = 3.0f;
  static constexpr int kBattleCamPriority = 100;
  // How far the background layers fade toward the sky's colour (the farthest the most).
  static constexpr float kBackgroundHaze = 0.55f;
  static constexpr engine::Color kHazeColour{0.72f, 0.86f, 1.0f, 1.0f};

  void InitCars();
  void OnRaceStart();
  void CleanUp();
  // The banana button: throws one skin at the crosshair's target, in slow motion. Without a skin
  // or a target there is nothing to throw.
  void BananaSkin();
  // A thrown skin reached opponent `id` (its controller's instance id, as handed to the skin).
  void FlipEnemy(int id, engine::GameObject* banana);
  // The skin in flight, or nullptr.
  engine::GameObject* ThrownBanana() const { return thrownBanana.get(); }
  // Opponents a thrown skin has reached this race.
  int BananaHits() const { return bananaHits; }
  // Leader first: the larger body x comes first; a racer without a body compares equal.
  static bool SortPositions(BaseVehicleController* a, BaseVehicleController* b);
  // Orders the racers for this frame, as the race does every frame.
  void SortRaceOrder();

  engine::GameObject* Level() const { return level.get(); }
  const std::shared_ptr<RacerList>& RaceOrder() const { return raceOrder; }
  bool NearestIsInRange() const { return nearestIsInRange; }
  VehicleControllerV2* PlayerVehicle() const { return playerVehicle.get(); }
  const std::vector<engine::Ref<BaseVehicleController>>& CarsWithXHair() const {
    return carsWithXHair;
  }
  // The crosshair and the holder kept for an opponent, or nullptr.
  engine::GameObject* CrosshairFor(const BaseVehicleController* opponent) const;
  engine::GameObject* CarFor(const BaseVehicleController* opponent) const;
  // Body objects handed to the progress bar: opponents first, the player last.
  const std::vector<engine::Ref<engine::GameObject>>& ProgressBodies() const {
    return progressBodies;
  }

 private:
  void Subscribe(bool on);
  bool SetUpLevel();
  void ResolveDesigns();
  void BuildOpponents(bool volcanic, int count);
  void BuildPlayer(bool volcanic);
  void InitProgress();
  void HazeBackground();
  engine::GameObject* MakeHolder(engine::Template* tpl, engine::GameObject* prototype,
                                 const char* name, glm::vec3 position, bool player);
  engine::Routine SettleOpponent(engine::Ref<OpponentsController> racer, float delay);
  engine::Routine FreezePlayer(engine::Ref<VehicleControllerV2> racer);
  engine::Routine ThrowBanana(engine::Ref<BaseVehicleController> target);
  engine::Routine EndSlowMotion();
  engine::Routine RemoveSplat(engine::Ref<engine::GameObject> splat);
  void SetBattling(bool on);

  engine::Ref<engine::GameObject> level;
  std::shared_ptr<RacerList> raceOrder;
  bool nearestIsInRange = false;
  std::map<std::uint64_t, engine::Ref<engine::GameObject>> crosshairs;
  std::map<std::uint64_t, engine::Ref<engine::GameObject>> carLookup;
  engine::Ref<VehicleControllerV2> playerVehicle;
  std::vector<engine::Ref<BaseVehicleController>> carsWithXHair;
  std::vector<engine::Ref<engine::GameObject>> progressBodies;
  std::vector<std::unique_ptr<VehicleData>> ownedDesigns;
  engine::Ref<engine::GameObject> thrownBanana;
  int battleCamRestPriority = 0;
  int bananaHits = 0;
};

}  // namespace zk
