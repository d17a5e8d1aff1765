/*
 * Runs the start countdown from the shared race record's event to the start of the race.
 * StartCountdown lets a single run through and launches the Countdown routine, which walks a
 * sorted list of lamp and beep times. At its end OnRaceStart tells the race record and HideLights
 * clears the view.
 */
#include "game/race/RaceLights.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/audio/SoundManager.h"
#include "game/race/HudMotion.h"
#include "game/results/RaceInfoData.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(RaceLights);

void RaceLights::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "raceInfo", raceInfo);
  engine::Field(v, "lights", lights);
  engine::Field(v, "lampHolder", lampHolder);
  engine::Field(v, "lamps", lamps);
  engine::Field(v, "lampOff", lampOff);
  engine::Field(v, "lampRed", lampRed);
  engine::Field(v, "lampGreen", lampGreen);
}

void RaceLights::SetLamps(int lit, bool allGreen) {
  lampsLit = lit;
  green = allGreen;
  // Green overrides the count; otherwise the first lit lamps are red, so with lit = 2 indices 0
  // and 1 are red and the rest are off.
  for (std::size_t i = 0; i < lamps.size(); ++i)
    if (engine::Image* lamp = lamps[i])
      lamp->color = allGreen ? lampGreen : static_cast<int>(i) < lit ? lampRed : lampOff;
}

void RaceLights::Start() {
  // If the countdown has already been started, the holder must stay visible and no new
  // subscription is made.
  if (lampHolder != nullptr && !countdownDone) lampHolder->SetActive(false);
  SetLamps(0, false);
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
  // The handle lets OnDestroy stop the routine and IsCountingDown report on it.
  pending = StartCoroutine(Countdown());
}

engine::Routine RaceLights::Countdown() {
  if (lampHolder != nullptr) {
    lampHolder->SetActive(true);
    hud::PopIn(lampHolder->transform());
  }
  SetLamps(0, false);
  // The lamps light one by one over the countdown and turn green together at its end; three
  // beeps count the last seconds and a higher one starts the race.
  const int n = static_cast<int>(lamps.size());
  // Dividing by n + 1 leaves one step between the last lamp and green, and avoids a division by
  // zero without lamps. Five lamps give a step of 1 s, so they light at 1 to 5 s and turn green at
  // 6 s.
  const float step = kCountdownSeconds / static_cast<float>(n + 1);
  std::vector<std::pair<float, int>> moments;  // time, lamp to light (0: a beep)
  for (int i = 1; i <= n; ++i) moments.emplace_back(step * static_cast<float>(i), i);
  for (int i = 3; i >= 1; --i) moments.emplace_back(kCountdownSeconds - static_cast<float>(i), 0);
  // At equal times the stable sort keeps the lamp ahead of the beep, as they were added. With
  // three lamps the order is lamp 1.5, lamp 3, beep 3, beep 4, lamp 4.5, beep 5.
  std::stable_sort(moments.begin(), moments.end(),
                   [](const auto& x, const auto& y) { return x.first < y.first; });
  float now = 0;
  for (const auto& [at, lamp] : moments) {
    // Moments that share a time run without a wait between them.
    if (at > now) co_await engine::Seconds(at - now);
    now = std::max(now, at);
    if (lamp > 0)
      SetLamps(lamp, false);
    else
      SoundManager::PlaySound("countdown");
  }
  co_await engine::Seconds(kCountdownSeconds - now);
  SetLamps(n, true);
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
  if (lampHolder != nullptr) {
    hud::PopOut(lampHolder->transform(), false);
    // The holder stays active until the pop-out has had time to play.
    co_await engine::Seconds(hud::kPopOutSeconds);
    if (lampHolder != nullptr) lampHolder->SetActive(false);
  }
}

}  // namespace zk
