/*
 * Declares the controller that keeps the workshop's place in its list of stations. Stations hold a
 * pointer back to it and drive the second half of each step through Move and SkipStation, while
 * buttons and the confirmation panel enter through the other public methods. The scene fields are
 * filled by Visit; the private state at the end belongs to the running session.
 */
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/serial/TypeRegistry.h"
#include "engine/tween/Tween.h"
#include "game/localisation/CopyId.h"
#include "game/ui/IConfirmable.h"
#include "game/workshop/StationDetails.h"

namespace engine {
class Button;
class GameObject;
class SpriteRenderer;
class Template;
class Transform;
}  // namespace engine

namespace zk {

class ConfirmationPanel;
class MakeData;
class MakeSceneAnimationController;
class MakeVehicle;
class PlayerData;
class TransitoryLevelData;
class UnlockInfoPanel;
class VehicleBodyData;

// The workshop: the vehicle rides a platform along the conveyor of stations (body, wheels,
// paint, stickers, parts); continue and back move between them, back from the first real step
// asks before the work is thrown away, and the end writes the vehicle into its garage slot.
class MakeSceneController : public engine::Component, public IConfirmable {
 public:
  ENGINE_TYPE_NAME(MakeSceneController)
  void Visit(engine::FieldVisitor& v) override;

  static constexpr const char* kLoseProgressTextKey = CopyId("areYouSureLoseProgress");
  static constexpr float kEnterX = 100.0f;
  static constexpr float kLeaveX = 60.0f;
  static constexpr float kLeaveSeconds = 0.6f;
  // Shorter than kLeaveSeconds, so the arrival takes the vehicle over 0.1 seconds before its exit
  // tween would end.
  static constexpr float kArriveAfter = 0.5f;
  static constexpr float kDriveOffSeconds = 1.0f;

  bool IsEditMode = false;
  // Set when a step begins and cleared when the next station's platform has arrived; steps asked
  // for in between are dropped, not queued.
  bool IsInTransition = false;
  // During a step this is already the station being entered, while prevIndex holds the one being
  // left.
  int CurrIndex = 0;
  MakeSceneAnimationController* AnimationController = nullptr;
  float transitionTime = 0.75f;
  TransitoryLevelData* transitoryLevelData = nullptr;
  MakeData* makeData = nullptr;
  PlayerData* playerData = nullptr;
  // Cut down to the usable entries in Start and not to be resized afterwards, because
  // currentStationDetails points into it.
  std::vector<StationDetails> stations;
  engine::Transform* carPlatform = nullptr;
  MakeVehicle* makeVehicle = nullptr;
  engine::SpriteRenderer* background = nullptr;
  engine::SpriteRenderer* gradientBackground = nullptr;
  engine::GameObject* coinCounter = nullptr;
  engine::Ref<engine::Button> continueBtn;
  engine::Ref<engine::Button> continueBtnHitArea;
  engine::Ref<engine::Button> backBtn;
  engine::Ref<engine::Button> raceNowBtn;
  engine::Ref<engine::Button> makeAnotherBtn;
  engine::Template* confirmationTemplate = nullptr;
  engine::GameObject* uiContainer = nullptr;
  engine::Transform* conveyorBelt = nullptr;
  UnlockInfoPanel* unlockInfoPanel = nullptr;

  void NextStation();
  void PreviousStation();
  void Move(bool isForward);
  void SkipStation(bool isForward);
  void MoveToPosition(int position);
  void ShowContinueButton();
  void HideContinueButton();
  void ShowUnlockInfoPanel(VehicleBodyData* vehicleBodyData);
  void HideUnlockInfoPanel();
  void DoneRace();
  void DoneGarage();
  void Done(bool shouldRace);
  void CreateConfirmPanel(const char* message);
  // The two answers of the confirmation panel: OnSuccess gives up the work and steps back, OnFail
  // closes the panel and stays.
  void OnSuccess() override;
  void OnFail() override;

  Station* CurrentStation() const;
  // The station before or after `station` in the conveyor, if any.
  Station* Neighbour(const Station* station, int step) const;
  bool IsDone() const { return isDone; }
  bool Asking() const { return static_cast<bool>(confirmObject); }

 protected:
  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void BindButtons();
  void ShowFinalButtons();
  void CloseDialog();
  void SetFinalButtonsShown(bool shown);

  // Compared with CurrIndex to find the direction of travel, so it must be set before CurrIndex
  // changes.
  int prevIndex = 0;
  StationDetails* currentStationDetails = nullptr;
  engine::Ref<ConfirmationPanel> confirmObject;
  bool isDone = false;
  // Once set it stays set, as the scene is on its way out.
  bool leaving = false;
  // Turned on by the first arrival and left on, so the belt follows the vehicle from then on.
  bool followVehicle = false;
  engine::Tween continueTween;
};

}  // namespace zk
