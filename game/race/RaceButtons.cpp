/*
 * Connects three race buttons to the race. The banana and pause buttons report a press to
 * RaceInfoData as soon as the pointer goes down, which lets PlayerController::CheckInputDown
 * ignore the touch through IsUIDown. The pause button also asks for the pause and pops in and out
 * with the race events, while the restart button reloads the current scene. Each finds its button
 * in Start and takes its handlers off in OnDestroy.
 */
#include "game/race/RaceButtons.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/Button.h"
#include "game/race/HudMotion.h"
#include "game/results/RaceInfoData.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(BananaBtn);
ENGINE_REGISTER_COMPONENT(PauseBtn);
ENGINE_REGISTER_COMPONENT(RestartBtn);

namespace {

// A button assigned in the scene wins; otherwise the one on the same object is used. The result
// may be null, so callers check it.
engine::Button* FindButton(engine::Component* c, engine::Button* given) {
  return given != nullptr ? given : c->GetComponent<engine::Button>();
}

// A HUD press must not reach the car: tell the race before the touch is read.
void ReportDown(engine::Button* btn, const void* key, RaceInfoData* raceInfo) {
  // The handler is filed under key, here the component itself, so that OnDestroy can remove it
  // with the same key.
  if (btn == nullptr || raceInfo == nullptr) return;
  btn->onPointerDown.Add(key, [raceInfo] { raceInfo->UIPressed(); });
}

}  // namespace

void BananaBtn::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "raceInfo", raceInfo);
  engine::Field(v, "btn", btn);
}

void BananaBtn::Start() {
  btn = FindButton(this, btn);
  ReportDown(btn, this, raceInfo);
}

void BananaBtn::OnDestroy() {
  if (btn != nullptr && !engine::IsGone(btn)) btn->onPointerDown.Remove(this);
}

void PauseBtn::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "raceInfo", raceInfo);
  engine::Field(v, "btn", btn);
}

void PauseBtn::Awake() {
  // Starts at zero size, so the button is not seen until OnRaceSetupBegin pops it in.
  transform()->SetLocalScale({0.0f, 0.0f, 1.0f});
}

// The removals come first, so subscribing again does not double a handler. Setup and resume show
// the button; pause and race end hide it.
void PauseBtn::Subscribe(bool on) {
  if (raceInfo == nullptr) return;
  raceInfo->OnRaceSetupBegin.Remove(this, &PauseBtn::Show);
  raceInfo->OnResumed.Remove(this, &PauseBtn::Show);
  raceInfo->OnRaceEnd.Remove(this, &PauseBtn::Hide);
  raceInfo->OnPaused.Remove(this, &PauseBtn::Hide);
  if (!on) return;
  raceInfo->OnRaceSetupBegin.Add(this, &PauseBtn::Show);
  raceInfo->OnResumed.Add(this, &PauseBtn::Show);
  raceInfo->OnRaceEnd.Add(this, &PauseBtn::Hide);
  raceInfo->OnPaused.Add(this, &PauseBtn::Hide);
}

void PauseBtn::Start() {
  btn = FindButton(this, btn);
  Subscribe(true);
  ReportDown(btn, this, raceInfo);
  if (btn != nullptr) btn->onClick.Add(this, &PauseBtn::onClick);
}

void PauseBtn::OnDestroy() {
  Subscribe(false);
  if (btn != nullptr && !engine::IsGone(btn)) {
    btn->onPointerDown.Remove(this);
    btn->onClick.Remove(this, &PauseBtn::onClick);
  }
}

void PauseBtn::onClick() {
  // The button can still take a click while it shrinks, so a pause already in force or a finished
  // race is checked here too.
  if (raceInfo == nullptr || raceInfo->IsPaused() || raceInfo->RaceHasEnded()) return;
  // The button does not hide itself here: Hide and PausePanel::Show both listen to OnPaused.
  raceInfo->Pause();
}

void PauseBtn::Show() {
  hud::PopIn(transform());
}

void PauseBtn::Hide() {
  hud::PopOut(transform(), true);
}

void RestartBtn::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "raceInfo", raceInfo);
  engine::Field(v, "btn", btn);
}

void RestartBtn::Start() {
  btn = FindButton(this, btn);
  if (btn != nullptr) btn->onClick.Add(this, &RestartBtn::onClick);
}

void RestartBtn::OnDestroy() {
  if (btn != nullptr && !engine::IsGone(btn)) btn->onClick.Remove(this, &RestartBtn::onClick);
}

void RestartBtn::onClick() {
  // Loading the active scene by its own name starts it afresh, without the question PausePanel
  // asks before its restart.
  engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene()->name());
}

}  // namespace zk
