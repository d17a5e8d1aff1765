/*
 * Feeds two text overlays with live numbers. FPSCounter gathers frame rates, shows their average
 * once per interval and keeps the extremes, each coloured by its bracket. Info looks up the
 * player's car by name, keeps hold of it and prints its state on each update through the static
 * Describe, which needs no scene.
 */
#include "game/race/RaceDiagnostics.h"

#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/Text.h"
#include "game/race/VehicleControllerV2.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(FPSCounter);
ENGINE_REGISTER_COMPONENT(Info);

void FPSCounter::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "textAvg", textAvg);
  engine::Field(v, "textMin", textMin);
  engine::Field(v, "textMax", textMax);
  engine::Field(v, "FPSHighBracket", FPSHighBracket);
  engine::Field(v, "FPSMediumBracket", FPSMediumBracket);
  engine::Field(v, "FPSHigh", FPSHigh);
  engine::Field(v, "FPSMedium", FPSMedium);
  engine::Field(v, "FPSLow", FPSLow);
}

// Both limits are exclusive: with the default brackets, exactly 50 is medium and exactly 30 is
// low.
engine::Color FPSCounter::ColourFor(float fps) const {
  if (fps > FPSHighBracket) return FPSHigh;
  if (fps > FPSMediumBracket) return FPSMedium;
  return FPSLow;
}

void FPSCounter::Show(engine::Text* t, const char* label, float value) {
  if (t == nullptr) return;
  // The cast drops the fraction but the colour uses the full value, so 50.4 reads as 50 and still
  // gets the high colour.
  t->SetText(std::string(label) + std::to_string(static_cast<int>(value)));
  t->color = ColourFor(value);
}

void FPSCounter::Update() {
  const float dt = engine::Time::deltaTime();
  // Dividing the time scale by the scaled frame time gives the real rate: at scale 0.1 a 0.02 s
  // frame has a dt of 0.002, and 0.1 / 0.002 is 50.
  if (dt > 0) accumulatedTime += engine::Time::timeScale() / dt;
  ++frames;
  sinceShown += dt;
  if (sinceShown < kInterval || frames == 0) return;
  sinceShown = 0;
  const float average = accumulatedTime / static_cast<float>(frames);
  Show(textAvg, "AVG: ", average);
  // The minimum starts at 999 and the maximum at 0, so an ordinary first average sets both.
  if (average < framesMin) {
    framesMin = average;
    Show(textMin, "MIN: ", average);
  }
  if (average > framesMax) {
    framesMax = average;
    Show(textMax, "MAX: ", average);
  }
  accumulatedTime = 0;
  frames = 0;
}

void Info::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "text", text);
}

std::string Info::Describe(float total, bool boosting, float boostLeft, bool grounded, float vx,
                           float vy, int flips, float timeScale) {
  char buf[256];
  // In the default rounding mode nearbyint sends halves to the even number, so 2.5 prints as 2 and
  // 3.5 as 4.
  std::snprintf(buf, sizeof buf,
                "Total time: %.0f | Boost Active: %s | Boost Time Left: %.0f | Grounded: %s | "
                "Velocity: (%.2f, %.2f) | Flips: %d | SlowMo: %g",
                static_cast<double>(std::nearbyint(total)), boosting ? "True" : "False",
                static_cast<double>(std::nearbyint(boostLeft)), grounded ? "True" : "False",
                static_cast<double>(vx), static_cast<double>(vy), flips,
                static_cast<double>(timeScale));
  return buf;
}

void Info::Update() {
  if (car.get() == nullptr) {
    // The search is repeated on each update until the car exists, and the total time only starts
    // counting then.
    if (engine::GameObject* go = engine::GameObject::Find("PlayerVehicle"))
      car = go->GetComponent<VehicleControllerV2>();
    if (car.get() == nullptr) return;
  }
  totalTime += engine::Time::deltaTime();
  if (text == nullptr) return;
  const glm::vec2 v = car->Velocity();
  text->SetText(Describe(totalTime, car->IsBoosting(), car->TotalBoostTime(), car->IsGrounded(),
                         v.x, v.y, car->FlipCount, engine::Time::timeScale()));
}

}  // namespace zk
