/*
 * Opens a race by calling BeginRaceSetup on the shared raceInfo, and answers its OnRaceSetupBegin
 * event by starting the track preview when showTrackPreview is set. The end of that preview comes
 * back through TrackPreviewFinished, which asks for the countdown. These steps all go through
 * raceInfo and do nothing without it.
 */
#include "game/race/RaceStart.h"

#include "engine/core/Time.h"
#include "engine/serial/FieldVisitor.h"
#include "game/results/RaceInfoData.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(RaceStart);

void RaceStart::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "showTrackPreview", showTrackPreview);
  engine::Field(v, "raceInfo", raceInfo);
  engine::Field(v, "dollyMover", dollyMover);
  engine::Field(v, "teamZoomTime", teamZoomTime);
}

// Removing before adding keeps a single subscription, since both OnEnable and Start pass true.
void RaceStart::Subscribe(bool on) {
  if (raceInfo == nullptr) return;
  raceInfo->OnRaceSetupBegin.Remove(this, &RaceStart::StartPreviewRace);
  if (on) raceInfo->OnRaceSetupBegin.Add(this, &RaceStart::StartPreviewRace);
}

void RaceStart::OnEnable() {
  Subscribe(true);
}

void RaceStart::OnDisable() {
  Subscribe(false);
}

void RaceStart::Start() {
  // Fields set after creation (tests, code-built scenes) still get the subscription.
  Subscribe(true);
  if (raceInfo != nullptr) raceInfo->BeginRaceSetup();
}

void RaceStart::Update() {
  if (teamZoomTime > 0) teamZoomTime -= engine::Time::deltaTime();
}

void RaceStart::StartRace() {
  if (raceInfo != nullptr) raceInfo->BeginRaceSetup();
}

void RaceStart::StartPreviewRace() {
  if (showTrackPreview && raceInfo != nullptr) raceInfo->StartTrackPreview();
}

void RaceStart::TrackPreviewFinished() {
  if (raceInfo != nullptr) raceInfo->StartCountdown();
}

}  // namespace zk
