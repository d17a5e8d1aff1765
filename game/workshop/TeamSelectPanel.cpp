/*
 * Fills one carousel panel from a team's menu data and turns a click on it into the choice of that
 * team. Setup stores the data and the owner, dresses both characters and starts them idling; Pose
 * and OnDeselected later switch them between the pose and the idle loop. The delayed calls are
 * kept in poseLeft and poseRight, so that a new Pose, a deselection or destruction can cancel
 * them. OnClick does nothing until Setup has supplied data.
 */
#include "game/workshop/TeamSelectPanel.h"

#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/GameObject.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/HandleSkeletonAudioEvents.h"
#include "game/catalogue/MakeData.h"
#include "game/core/TransitoryLevelData.h"
#include "game/scenes/SceneController.h"
#include "game/services/AnalyticsManager.h"
#include "game/vehicle/VehicleData.h"
#include "game/workshop/TeamMenuData.h"
#include "game/workshop/TeamSelectScene.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(TeamSelectPanel);

void TeamSelectPanel::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "transitoryLevelData", transitoryLevelData);
  engine::Field(v, "MakeData", MakeData);
  engine::Field(v, "mask", mask);
  engine::Field(v, "playButton", playButton);
  engine::Field(v, "cogButton", cogButton);
  engine::Field(v, "charLeft", charLeft);
  engine::Field(v, "charRight", charRight);
  engine::Field(v, "handleSkeletonAudioEvents", handleSkeletonAudioEvents);
  engine::Field(v, "handleSkeletonAudioEventsRight", handleSkeletonAudioEventsRight);
}

namespace {

void Place(engine::SkeletonGraphic* character, glm::vec2 position) {
  // A position of exactly (0, 0) counts as not set and leaves the character where it is; (0, 5)
  // would be applied.
  if (character == nullptr || position == glm::vec2(0.0f)) return;
  if (auto* rt = dynamic_cast<engine::RectTransform*>(character->transform()))
    rt->SetAnchoredPosition(position);
}

void Give(engine::SkeletonGraphic* character, engine::SkeletonData* data) {
  if (character == nullptr || data == nullptr) return;
  character->SetSkeletonDataAsset(data);
  character->Initialize(true);
  // Menus keep moving while a race or a dialog has the game paused.
  character->SetUnscaledTime(true);
}

}  // namespace

void TeamSelectPanel::Setup(TeamMenuData* data, TeamSelectScene* owner) {
  scene = owner;
  // Setup may run again with another team; the flag keeps the click handler from being added twice
  // and tells OnDestroy whether there is one to remove.
  if (cogButton && !bound) {
    cogButton->onClick.Add(this, &TeamSelectPanel::OnClick);
    bound = true;
  }
  // Stored before the null check, so a panel set up with null refuses clicks instead of keeping
  // its former team.
  teamMenuData = data;
  if (data == nullptr) return;
  if (mask != nullptr && data->maskTeamSelect != nullptr) mask->SetSprite(data->maskTeamSelect);
  Place(charLeft, data->CharLeftPosTeamSelect());
  Place(charRight, data->CharRightPosTeamSelect());
  // Just the skeletons change sides. With the swap on, charLeft shows the data's right character
  // but still stands at the left position.
  const bool swap = data->shouldSwapPositions;
  Give(charLeft, swap ? data->charRight : data->charLeft);
  Give(charRight, swap ? data->charLeft : data->charRight);
  if (handleSkeletonAudioEvents != nullptr && charLeft != nullptr)
    handleSkeletonAudioEvents->BindSkeletonAnimation(charLeft);
  if (handleSkeletonAudioEventsRight != nullptr && charRight != nullptr)
    handleSkeletonAudioEventsRight->BindSkeletonAnimation(charRight);
  Idle(charLeft);
  Idle(charRight);
}

void TeamSelectPanel::OnClick() {
  if (teamMenuData == nullptr) return;
  // Once a team was chosen the scene refuses, so a second click during loading can't change the
  // team or load again. A panel without a scene has no such lock.
  if (scene != nullptr && !scene->CanChoose()) return;
  VehicleData* vehicle =
      transitoryLevelData != nullptr ? transitoryLevelData->SelectedVehicle() : nullptr;
  if (vehicle != nullptr) vehicle->SetTeam(teamMenuData->team);
  if (AnalyticsManager* analytics = AnalyticsManager::Instance())
    analytics->TrackInteraction("team selection", "content selection", teamMenuData->team,
                                "characterselect");
  if (scene != nullptr) scene->NoteChosen();
  if (SceneController* scenes = SceneController::Instance())
    scenes->LoadScene(SceneName::HelmetSelect, false, SceneName::Loading);
}

void TeamSelectPanel::Pose(float delayLeft, float delayRight) {
  poseLeft.Kill();
  poseRight.Kill();
  engine::Ref<TeamSelectPanel> self(this);
  // Each side has its own timer: with delays of 0 and 0.5 the right character poses half a second
  // after the left. The Ref is tested when the call fires, since the panel may be gone by then.
  poseLeft = engine::Tweens::DelayedCall(
      delayLeft,
      [self] {
        if (self) PoseNow(self->charLeft);
      },
      true, gameObject());
  poseRight = engine::Tweens::DelayedCall(
      delayRight,
      [self] {
        if (self) PoseNow(self->charRight);
      },
      true, gameObject());
}

void TeamSelectPanel::SetButtonResponds(bool responds) {
  // This holds back the panel's own button alone; the scene's play button calls OnClick directly.
  if (cogButton) cogButton->SetInteractable(responds);
}

void TeamSelectPanel::Idle(engine::SkeletonGraphic* character) {
  if (character == nullptr || !character->valid()) return;
  if (engine::AnimationState* state = character->animationState())
    state->SetAnimation(0, "idle", true);
}

void TeamSelectPanel::PoseNow(engine::SkeletonGraphic* character) {
  if (character == nullptr || !character->valid()) return;
  if (engine::AnimationState* state = character->animationState()) {
    state->SetAnimation(0, "pose", false);
    // Queued behind the one-shot on the same track with no extra delay, so the loop takes over
    // when "pose" completes.
    state->AddAnimation(0, "pose_idle", true, 0.0f);
  }
}

engine::GameObject* TeamSelectPanel::GO() {
  return gameObject();
}
engine::Transform* TeamSelectPanel::Transform() {
  return transform();
}
void TeamSelectPanel::OnMoveStart(int, int) {}
void TeamSelectPanel::OnMoveEnd(int) {}
void TeamSelectPanel::OnSelected() {}

void TeamSelectPanel::OnDeselected() {
  // The timers go first, or a pose still waiting would fire after the idle below and leave a
  // deselected panel posing.
  poseLeft.Kill();
  poseRight.Kill();
  Idle(charLeft);
  Idle(charRight);
}

void TeamSelectPanel::OnDestroy() {
  poseLeft.Kill();
  poseRight.Kill();
  if (cogButton && bound) cogButton->onClick.Remove(this, &TeamSelectPanel::OnClick);
}

}  // namespace zk
