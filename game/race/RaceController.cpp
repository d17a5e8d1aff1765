/*
 * Runs one race from loading the track to tearing it down. Start instantiates the selected level,
 * and the difficulty event then has InitCars build the opponents, the player and the progress
 * display, in that order. Layers, list positions and the progress display depend on that order.
 * From then on Update ranks the racers by x each frame, hands the order to raceInfo and marks the
 * rival nearest the player as banana target. The shared raceOrder list is the switch: ranking runs
 * only while it exists, from InitCars until CleanUp drops it and schedules the scene objects for
 * destruction.
 */
#include "game/race/RaceController.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/serial/AssetDatabase.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/serial/SceneFile.h"
#include "engine/serial/Template.h"
#include "game/catalogue/MakeData.h"
#include "game/core/GameConfigData.h"
#include "game/core/PlayerData.h"
#include "game/core/TransitoryLevelData.h"
#include "game/core/VehicleDNA.h"
#include "game/race/OpponentsController.h"
#include "game/race/Parallaxer.h"
#include "game/race/PlayerController.h"
#include "game/race/ProgressIndicator.h"
#include "game/race/RaceEnd.h"
#include "game/race/VehicleControllerV2.h"
#include "game/results/CupStandings.h"
#include "game/results/LevelData.h"
#include "game/scenes/SceneController.h"
#include "game/vehicle/Vehicle.h"
#include "game/vehicle/VehicleData.h"
#include "game/workshop/RaceTeamDataLookup.h"
#include "game/workshop/Team.h"
#include "game/workshop/TeamRaceData.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(RaceController);

// Defined here, where VehicleData is a complete type, because destroying the controller also
// deletes the designs held by unique_ptr in ownedDesigns.
RaceController::RaceController() = default;
RaceController::~RaceController() = default;

namespace {

// Past this squared distance an opponent could not be a banana target.
constexpr float kBananaRangeSq = 1e28f;

engine::Rigidbody2D* BodyOf(BaseVehicleController* racer) {
  return racer != nullptr ? racer->vRB() : nullptr;
}

// Takes a vehicle without a rigidbody, or none at all, and then does nothing, so callers need not
// check.
void SlowOnLava(Vehicle* vehicle) {
  if (vehicle != nullptr && vehicle->rb != nullptr)
    vehicle->rb->SetDrag(RaceController::kVolcanicDrag);
}

}  // namespace

void RaceController::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "tld", tld);
  engine::Field(v, "raceInfo", raceInfo);
  engine::Field(v, "playerData", playerData);
  engine::Field(v, "playerCameras", playerCameras);
  engine::Field(v, "billboardCam", billboardCam);
  engine::Field(v, "cameraStateAnimator", cameraStateAnimator);
  engine::Field(v, "raceProgressIndicator", raceProgressIndicator);
  engine::Field(v, "opponents", opponents);
  engine::Field(v, "opponentDesigns", opponentDesigns);
  engine::Field(v, "makeData", makeData);
  engine::Field(v, "vehicleContainer", vehicleContainer);
  engine::Field(v, "playerTemplate", playerTemplate);
  engine::Field(v, "opponentTemplate", opponentTemplate);
  engine::Field(v, "playerPrototype", playerPrototype);
  engine::Field(v, "opponentPrototype", opponentPrototype);
  engine::Field(v, "raceTeamLookup", raceTeamLookup);
  engine::Field(v, "crosshairTemplate", crosshairTemplate);
  engine::Field(v, "battlecam", battlecam);
  engine::Field(v, "bananaTemplate", bananaTemplate);
  engine::Field(v, "bananaSplatTemplate", bananaSplatTemplate);
}

// Takes the handlers off before adding them, so calling it twice with true does not make a handler
// run twice. InitCars comes off in both cases but is not added here: Start adds it once the track
// exists.
void RaceController::Subscribe(bool on) {
  if (raceInfo == nullptr) return;
  raceInfo->OnRaceStart.Remove(this, &RaceController::OnRaceStart);
  raceInfo->OnStartCleanUp.Remove(this, &RaceController::CleanUp);
  raceInfo->OnDifficultySet.Remove(this, &RaceController::InitCars);
  if (!on) return;
  raceInfo->OnRaceStart.Add(this, &RaceController::OnRaceStart);
  raceInfo->OnStartCleanUp.Add(this, &RaceController::CleanUp);
}

// Turns the designs listed by part ids into VehicleData and appends them after the entries already
// in opponents. That list holds raw pointers, so ownedDesigns must keep the objects alive as long
// as it is in use. Moving the unique_ptr does not move the object, so the pointer stored just
// before stays valid.
void RaceController::ResolveDesigns() {
  if (makeData == nullptr) return;
  for (const ShowcaseVehicle& d : opponentDesigns) {
    VehicleDNA dna;
    dna.teamId = d.teamId;
    dna.bodyId = d.bodyId;
    dna.wheelFrontId = d.wheelFrontId;
    dna.wheelBackId = d.wheelBackId;
    dna.helmetId = d.helmetId;
    auto data = std::make_unique<VehicleData>();
    data->SetDNA(dna);
    data->Build(makeData);
    opponents.push_back(data.get());
    ownedDesigns.push_back(std::move(data));
  }
}

void RaceController::Start() {
  Subscribe(true);
  ResolveDesigns();
  // Without a track the player goes back to level select. Returning before the subscription below
  // means a difficulty set in the meantime builds no cars.
  if (!SetUpLevel()) {
    if (SceneController* scenes = SceneController::Instance())
      scenes->LoadScene(SceneName::LevelSelect, true, SceneName::Loading);
    return;
  }
  if (raceInfo != nullptr) raceInfo->OnDifficultySet.Add(this, &RaceController::InitCars);
}

// Returns false with level still unset when nothing is selected, the level is not a Normal one, or
// its track template cannot be found or instantiated. Start relies on that result to leave the
// scene.
bool RaceController::SetUpLevel() {
  LevelData* selected = tld != nullptr ? tld->SelectedLevel() : nullptr;
  if (selected == nullptr || selected->LevelType() != LevelType::Normal) return false;
  engine::Template* track = engine::AssetDatabase::GetTemplate(selected->assetTemplate);
  engine::GameObject* go = track != nullptr ? engine::Instantiate(track) : nullptr;
  if (go == nullptr) {
    engine::Log::Warning("race: no track template '" + selected->assetTemplate + "'");
    return false;
  }
  // Stored before HazeBackground, which looks for its layers through level.
  level = go;
  HazeBackground();
  // The track templates carry only the finish trigger's collider; the race supplies its logic.
  if (engine::Transform* line = go->transform()->Find("RaceEnd")) {
    auto* end = line->gameObject()->GetComponent<RaceEnd>();
    if (end == nullptr) end = line->gameObject()->AddComponent<RaceEnd>();
    if (end->raceInfo == nullptr) end->raceInfo = raceInfo;
  }
  return true;
}

void RaceController::HazeBackground() {
  // The hills behind are drawn in the road's own greens and browns: hazed toward the sky, the
  // further the paler, they stay scenery and the ground the car drives on reads as the road.
  for (Parallaxer* layer : level->GetComponentsInChildren<Parallaxer>(true)) {
    const float far = std::clamp(layer->speed.x, 0.0f, 1.0f);
    // The nearest layers still get 0.6 of kBackgroundHaze and the furthest get it whole: speed.x 0
    // gives 0.6, 0.5 gives 0.8, and 1 or more gives 1.0.
    const float haze = kBackgroundHaze * (0.6f + 0.4f * far);
    const engine::Color c = engine::Color::Lerp(engine::Color::white(), kHazeColour, haze);
    layer->SetTint(c);
  }
}

// Tries three sources in turn: the template, a copy of the prototype, then a bare object given the
// controllers it needs. The result can still lack a controller if the template or prototype does,
// so callers check for it. Position and rotation are set last, so a pose saved in the source does
// not matter.
engine::GameObject* RaceController::MakeHolder(engine::Template* tpl, engine::GameObject* prototype,
                                               const char* name, glm::vec3 position, bool player) {
  if (vehicleContainer == nullptr) vehicleContainer = engine::GameObject::Create("Vehicles");
  engine::Transform* parent = vehicleContainer->transform();
  engine::GameObject* holder = tpl != nullptr ? engine::Instantiate(tpl, parent) : nullptr;
  if (holder == nullptr && prototype != nullptr) {
    holder = engine::Instantiate(prototype, parent);
    if (holder != nullptr) {
      holder->SetName(name);
      // The copy is switched on explicitly, so the prototype itself may sit inactive in the scene.
      holder->SetActive(true);
    }
  }
  if (holder == nullptr) {
    holder = engine::GameObject::Create(name, parent);
    if (player) {
      holder->AddComponent<VehicleControllerV2>();
      holder->AddComponent<PlayerController>();
    } else {
      holder->AddComponent<OpponentsController>();
    }
  }
  holder->transform()->SetPosition(position);
  // glm::quat takes w first, so this is the identity: the car drops level.
  holder->transform()->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  return holder;
}

// Builds the field once the difficulty is known, since that decides the number of opponents. It
// unsubscribes itself first, so a second difficulty event does not build a second set of cars.
void RaceController::InitCars() {
  if (raceInfo == nullptr) return;
  raceInfo->OnDifficultySet.Remove(this, &RaceController::InitCars);
  raceOrder = std::make_shared<RacerList>();
  crosshairs.clear();
  carLookup.clear();
  progressBodies.clear();
  const LevelData* selected = tld != nullptr ? tld->SelectedLevel() : nullptr;
  // Matches "Volcanic" anywhere in the asset key, case included. It adds drag to each car and also
  // changes the player's top speed.
  const bool volcanic =
      selected != nullptr && selected->AssetKey().find("Volcanic") != std::string::npos;
  const GameConfigData* config =
      playerData != nullptr ? playerData->GameConfigData() : raceInfo->gameConfigData;
  // With no config the count is 0: BuildOpponents returns at once and the player races alone.
  const int n =
      config != nullptr ? config->GetDriversForDifficulty(raceInfo->DifficultyLevel()) : 0;
  BuildOpponents(volcanic, n);
  BuildPlayer(volcanic);
  InitProgress();
}

// Gives the indicator the course from the origin, the x where the player is dropped, to the finish
// line. The last entry of progressBodies is passed as the player and those before it as rivals, so
// the player's body must be added after the opponents'.
void RaceController::InitProgress() {
  if (raceProgressIndicator == nullptr || progressBodies.empty() || level.get() == nullptr) return;
  engine::Transform* line = level->transform()->Find("RaceEnd");
  if (line == nullptr) return;
  std::vector<engine::GameObject*> rivals;
  for (std::size_t i = 0; i + 1 < progressBodies.size(); ++i)
    rivals.push_back(progressBodies[i].get());
  const glm::vec3 end = line->position();
  raceProgressIndicator->Initialise({0.0f, 0.0f}, {end.x, end.y}, rivals,
                                    progressBodies.back().get());
}

// Pairs the i-th design with the i-th team. In a cup the teams come from the standings, so the
// same rivals return; otherwise they are picked with the player's own team left out.
void RaceController::BuildOpponents(bool volcanic, int count) {
  if (count <= 0 || raceTeamLookup == nullptr) return;
  const VehicleData* player = tld != nullptr ? tld->SelectedVehicle() : nullptr;
  std::vector<TeamRaceData*> teams;
  if (tld != nullptr && tld->SelectedGameMode() == GameMode::Cup && tld->CupStandings() != nullptr)
    teams = raceTeamLookup->GetSelectedTeams(tld->CupStandings()->OpponentTeams());
  else
    teams = raceTeamLookup->GetTeamsExcluding(
        player != nullptr && player->team != nullptr ? player->team->Id() : "", count);
  // Short scene data races fewer opponents rather than failing the race.
  const int available =
      std::min({count, static_cast<int>(opponents.size()), static_cast<int>(teams.size())});
  if (available < count)
    engine::Log::Warning("race: " + std::to_string(count) + " opponents asked, " +
                         std::to_string(available) + " available");
  for (int i = 0; i < available; ++i) {
    const VehicleData* design = opponents[static_cast<std::size_t>(i)];
    TeamRaceData* team = teams[static_cast<std::size_t>(i)];
    if (design == nullptr || team == nullptr) continue;
    // The grid runs ahead of the player, who drops at x 0: opponents land at x 10, 20, 30 and so
    // on. A skipped opponent leaves its slot empty, as x follows i.
    engine::GameObject* holder = MakeHolder(opponentTemplate, opponentPrototype, "OpponentVehicle",
                                            {10.0f * i + 10.0f, kDropHeight, 0.0f}, false);
    auto* racer = holder->GetComponent<OpponentsController>();
    Vehicle* vehicle = Vehicle::Build(design, holder->transform());
    if (racer == nullptr || vehicle == nullptr) {
      engine::Log::Warning("race: opponent " + std::to_string(i) + " could not be built");
      // Dropped before anything is recorded, so raceOrder, the lookups and progressBodies hold no
      // trace of it.
      engine::Destroy(holder);
      continue;
    }
    if (racer->raceInfo == nullptr) racer->raceInfo = raceInfo;
    if (volcanic) SlowOnLava(vehicle);
    vehicle->transform()->SetLocalScale({0.5f, 0.5f, 1.0f});
    vehicle->SetTeam(team, design);
    // Counts the opponents actually built, not i, so layers stay consecutive. If i = 1 was
    // skipped, i = 2 stands at x 30 but gets layer 1.
    const int position = static_cast<int>(raceOrder->size());
    vehicle->SetLayer(position);
    vehicle->PlayPartAnimations();
    racer->Initialise(team->team, vehicle, raceInfo->DifficultyLevel());
    // Starts the cars' physics a tenth of a second apart: the first at once, the third after 0.2
    // seconds.
    StartCoroutine(SettleOpponent(racer, static_cast<float>(position) / 10.0f));
    progressBodies.emplace_back(vehicle->gameObject());
    // The controller's instance id is the key for both maps, and CrosshairFor and CarFor look up
    // by the same id.
    const std::uint64_t id = racer->GetInstanceID();
    carLookup[id] = holder;
    if (crosshairTemplate != nullptr) {
      if (engine::GameObject* xhair = engine::Instantiate(crosshairTemplate, transform())) {
        xhair->SetActive(false);
        crosshairs[id] = xhair;
      }
    }
    raceOrder->emplace_back(racer);
  }
}

// Must run after BuildOpponents: the player takes the next free layer, 3 after three opponents,
// and the last place in progressBodies. On failure playerVehicle is not assigned and
// VehicleSetupFinished is not reported.
void RaceController::BuildPlayer(bool volcanic) {
  const VehicleData* design = tld != nullptr ? tld->SelectedVehicle() : nullptr;
  engine::GameObject* holder =
      MakeHolder(playerTemplate, playerPrototype, "PlayerVehicle", {0.0f, kDropHeight, 0.0f}, true);
  holder->SetName("PlayerVehicle");
  auto* racer = holder->GetComponent<VehicleControllerV2>();
  if (auto* input = holder->GetComponent<PlayerController>()) {
    // This link is always set, while raceInfo and playerVehicle are filled in only if the template
    // or prototype left them empty.
    input->raceController = this;
    if (input->raceInfo == nullptr) input->raceInfo = raceInfo;
    if (input->playerVehicle == nullptr) input->playerVehicle = racer;
  }
  Vehicle* vehicle = racer != nullptr ? Vehicle::Build(design, holder->transform()) : nullptr;
  if (vehicle == nullptr) {
    engine::Log::Warning("race: the player's vehicle could not be built");
    engine::Destroy(holder);
    return;
  }
  playerVehicle = racer;
  if (racer->raceInfo == nullptr) racer->raceInfo = raceInfo;
  if (volcanic) {
    SlowOnLava(vehicle);
    racer->maxSpeed = kVolcanicMaxSpeed;
  }
  vehicle->transform()->SetLocalScale({0.5f, 0.5f, 1.0f});
  TeamRaceData* team = nullptr;
  if (raceTeamLookup != nullptr && design->team != nullptr)
    team = raceTeamLookup->GetTeamByID(design->team->Id());
  if (team != nullptr) vehicle->SetTeam(team, design);
  vehicle->SetLayer(static_cast<int>(raceOrder->size()));
  vehicle->PlayPartAnimations();
  racer->Initialise(team != nullptr ? team->team : design->team, vehicle, cameraStateAnimator);
  StartCoroutine(FreezePlayer(racer));

  engine::Transform* group =
      racer->TargetGroup() != nullptr ? racer->TargetGroup()->transform() : nullptr;
  // Without a target group the cameras keep the target they had. RaceCameraFraming later points
  // the driving cameras it lists at its own focus.
  for (engine::VirtualCamera* cam : playerCameras)
    if (cam != nullptr && group != nullptr) cam->SetFollow(group);
  if (billboardCam != nullptr && level.get() != nullptr)
    if (engine::Transform* board = level->transform()->Find("NativeAdBillboard"))
      billboardCam->SetFollow(board);
  progressBodies.emplace_back(vehicle->gameObject());

  raceOrder->emplace_back(racer);
  // Reported once the player is in raceOrder, so listeners find a full field. The progress
  // indicator is not set up yet: InitCars does that after this method returns.
  raceInfo->VehicleSetupFinished(racer);
}

// Lets the car fall and come to rest, then holds it. The wait before freezing counts from its own
// activation, so a later car also freezes later. The racer is checked after each wait because it
// may have been destroyed meanwhile.
engine::Routine RaceController::SettleOpponent(engine::Ref<OpponentsController> racer,
                                               float delay) {
  co_await engine::Seconds(delay);
  if (racer.get() == nullptr) co_return;
  racer->ActivatePhysics();
  co_await engine::Seconds(kSettleSeconds);
  if (racer.get() != nullptr) racer->FreezeCar();
}

engine::Routine RaceController::FreezePlayer(engine::Ref<VehicleControllerV2> racer) {
  co_await engine::Seconds(kSettleSeconds);
  if (racer.get() != nullptr) racer->FreezeCar();
}

// A cup race without standings is not recorded at all, rather than counted as a single race.
void RaceController::OnRaceStart() {
  if (playerData == nullptr || tld == nullptr) return;
  if (tld->SelectedGameMode() == GameMode::Cup) {
    if (tld->CupStandings() != nullptr)
      playerData->CupLevelStarted(*tld->CupStandings(), tld->SelectedVehicle());
  } else {
    playerData->SingleRaceStarted(tld->SelectedLevel());
  }
}

// Puts the larger x, the car further along, first. A racer without a body compares false both
// ways, so such racers must be kept out of a sort that uses this.
bool RaceController::SortPositions(BaseVehicleController* a, BaseVehicleController* b) {
  engine::Rigidbody2D* ra = BodyOf(a);
  engine::Rigidbody2D* rb = BodyOf(b);
  if (ra == nullptr || rb == nullptr) return false;
  return ra->position().x > rb->position().x;
}

void RaceController::SortRaceOrder() {
  if (!raceOrder) return;
  RacerList& order = *raceOrder;
  // "Equal to anything" is no ordering a sort may rely on, so the racers without a body are
  // set apart at the back before the others are sorted by x.
  const auto withBody = std::stable_partition(
      order.begin(), order.end(), [](const auto& r) { return BodyOf(r.get()) != nullptr; });
  std::sort(order.begin(), withBody,
            [](const auto& a, const auto& b) { return SortPositions(a.get(), b.get()); });
  raceInfo->UpdateRaceOrder(raceOrder);

  const int count = static_cast<int>(order.size());
  // Stays -1 when the player is not in the list. The extra null test below stops a destroyed
  // racer's empty slot from matching a missing player.
  int playerPos = -1;
  for (int k = 0; k < count; ++k)
    if (order[static_cast<std::size_t>(k)].get() == playerVehicle.get() && playerVehicle.get())
      playerPos = k;

  carsWithXHair.clear();
  engine::Rigidbody2D* playerBody = BodyOf(playerVehicle.get());
  BaseVehicleController* nearest = nullptr;
  float nearestSq = std::numeric_limits<float>::infinity();
  for (int k = 0; k < count; ++k) {
    BaseVehicleController* racer = order[static_cast<std::size_t>(k)].get();
    if (racer == nullptr) continue;
    if (k != playerPos) {
      // Hides each rival's crosshair on every pass; the nearest one's is shown again below, so the
      // mark moves without remembering who had it.
      if (engine::GameObject* xhair = CrosshairFor(racer)) xhair->SetActive(false);
      engine::Rigidbody2D* body = BodyOf(racer);
      if (body != nullptr && playerBody != nullptr) {
        const glm::vec2 d = body->position() - playerBody->position();
        // Squared distances order the same as real ones and need no root: an offset of (3, 4)
        // gives 25.
        const float sq = d.x * d.x + d.y * d.y;
        if (sq < nearestSq) {
          nearestSq = sq;
          nearest = racer;
        }
      }
    }
    // Positions count from 0 for the leader.
    racer->SetCurrentPosition(k, count, playerPos);
  }

  const bool inRange = nearest != nullptr && nearestSq < kBananaRangeSq;
  // Notifies only when the answer flips, not each frame, and stores the new value first so that
  // listeners read the current one.
  if (inRange != nearestIsInRange) {
    nearestIsInRange = inRange;
    raceInfo->BananaRangeChange();
  }
  // With no skins in hand nobody is targeted: carsWithXHair stays empty and the crosshairs stay
  // hidden.
  if (raceInfo->BananaSkins() > 0 && nearest != nullptr) {
    carsWithXHair.emplace_back(nearest);
    if (engine::GameObject* xhair = CrosshairFor(nearest)) {
      if (engine::Rigidbody2D* body = BodyOf(nearest)) {
        // Hung on the rival's body so that it follows the car between passes without being moved
        // here.
        xhair->transform()->SetParent(body->transform(), false);
        xhair->transform()->SetLocalPosition({0.0f, 0.0f, 0.0f});
      }
      xhair->SetActive(true);
    }
  }
}

void RaceController::Update() {
  // raceOrder is null before InitCars and again after CleanUp, so nothing is ranked outside a
  // race.
  if (raceOrder && raceInfo != nullptr) SortRaceOrder();
}

engine::GameObject* RaceController::CrosshairFor(const BaseVehicleController* opponent) const {
  if (opponent == nullptr) return nullptr;
  auto it = crosshairs.find(opponent->GetInstanceID());
  return it != crosshairs.end() ? it->second.get() : nullptr;
}

engine::GameObject* RaceController::CarFor(const BaseVehicleController* opponent) const {
  if (opponent == nullptr) return nullptr;
  auto it = carLookup.find(opponent->GetInstanceID());
  return it != carLookup.end() ? it->second.get() : nullptr;
}

// Destruction is delayed, but raceOrder goes at once, so Update stops ranking while the cars are
// still there. Crosshairs are destroyed one by one because those not yet hung on a car sit under
// this object, not in vehicleContainer.
void RaceController::CleanUp() {
  if (raceInfo != nullptr) {
    raceInfo->OnRaceStart.Remove(this, &RaceController::OnRaceStart);
    raceInfo->OnStartCleanUp.Remove(this, &RaceController::CleanUp);
  }
  // Late enough for the results screen to have covered the track.
  constexpr float kTearDownSeconds = 2.0f;
  if (level.get() != nullptr) engine::Destroy(level.get(), kTearDownSeconds);
  if (vehicleContainer != nullptr) engine::Destroy(vehicleContainer, kTearDownSeconds);
  for (auto& [id, xhair] : crosshairs)
    if (xhair.get() != nullptr) engine::Destroy(xhair.get(), kTearDownSeconds);
  raceOrder = nullptr;
  carsWithXHair.clear();
}

void RaceController::OnDisable() {
  Subscribe(false);
}

// The events were given this object as their target, so the handlers must be off before it goes.
void RaceController::OnDestroy() {
  Subscribe(false);
}

}  // namespace zk
