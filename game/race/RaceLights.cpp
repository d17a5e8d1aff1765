#include "game/race/RaceLights.h"

#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/tween/Tweens.h"
#include "game/audio/SoundManager.h"
#include "game/results/RaceInfoData.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(RaceLights);

void RaceLights::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "raceInfo", raceInfo);
  engine::Field(v, "lights", lights);
}

void RaceLights::Start() {
  if (raceInfo != nullptr && !countdownDone)
    raceInfo->OnCountdownStarted.Add(this, &RaceLights::StartCountdown);
}

void RaceLights::OnDestroy() {
  if (raceInfo != nullptr) raceInfo->OnCountdownStarted.Remove(this, &RaceLights::StartCountdown);
  StopCoroutine(pending);
}

void RaceLights::StartCountdown() {
  // One countdown per race: the team zoom and the track preview may both ask for it.
  if (raceInfo != nullptr) raceInfo->OnCountdownStarted.Remove(this, &RaceLights::StartCountdown);
  if (countdownDone) return;
  countdownDone = true;
  if (lights != nullptr)
    if (engine::AnimationState* state = lights->animationState())
      state->SetAnimation(0, "action", false);
  pending = StartCoroutine(Countdown());
}

engine::Routine RaceLights::Countdown() {
  // Three beeps as the last lights count down, and a higher one as the race starts.
  co_await engine::Seconds(kCountdownSeconds - 3.0f);
  for (int i = 0; i < 3; ++i) {
    SoundManager::PlaySound("countdown");
    co_await engine::Seconds(1.0f);
  }
  SoundManager::PlaySound("countdown_go");
  OnRaceStart();
}

void RaceLights::OnRaceStart() {
  if (raceInfo != nullptr) raceInfo->StartRace();
  StartCoroutine(HideLights());
}

engine::Routine RaceLights::HideLights() {
  co_await engine::Seconds(kHideDelay);
  if (lights != nullptr) engine::Tweens::LocalMoveY(lights->transform(), kHiddenY, kHideSeconds);
}

}  // namespace zk
