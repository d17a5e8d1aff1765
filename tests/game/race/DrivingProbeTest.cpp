/*
 * Drives a buggy for 600 frames over a hill or a flat track with a drop, and prints its motion
 * every 20 frames without checking it. Environment variables set the masses, the angular drag and
 * the jump power.
 */
#include <cstdio>
#include <cstdlib>
#include "engine/physics2d/Rigidbody2D.h"
#include "game/vehicle/Wheel.h"

#include "tests/game/race/DrivingFixture.h"

namespace {
class DrivingProbe : public driving_test::DrivingTest {};
TEST_F(DrivingProbe, Explore) {
  // The variable's presence decides, so even an empty value picks the hill.
  if (std::getenv("HILL")) {
    Hill({{-20, 0}, {100, 0}, {160, 42}, {220, 42}, {300, -10}, {800, -10}});
  } else {
    Block(-20, 0, 400);
    Block(380, -40, 400);
  }
  // The race stays unstarted, so the buggy can settle below with its new masses before it drives.
  Racer({0, 1.5f}, false, 1);
  // An unset variable gives the default, but text that is not a number gives 0.
  auto env = [](const char* n, float d) { const char* e = std::getenv(n); return e ? std::strtof(e, nullptr) : d; };
  body->SetMass(env("M", 8));
  body->SetAngularDrag(env("AD", 0.5f));
  for (zk::Wheel* w : controller->GetVehicle()->wheels) w->rb->SetMass(env("WM", 1));
  controller->jumpPower = {env("JX", 50), env("JY", 50)};
  Frames(60);
  raceInfo->StartRace();
  for (int i = 0; i < 600; ++i) {
    if (i == 100) controller->StartFlipping();
    if (i == 140) controller->StopFlipping();
    if (i == 420) controller->StartFlipping();
    Frames(1);
    if (i % 20 == 0)
      std::printf("%3d x=%6.1f y=%6.1f v=(%6.1f,%6.1f) rot=%7.1f g=%d d=%5.1f flips=%d corr=%d\n", i,
                  body->position().x, body->position().y, body->velocity().x, body->velocity().y,
                  body->rotation(), controller->IsGrounded(), controller->DistFromGround(),
                  controller->FlipCount, controller->CorrectingSelf());
  }
}
}  // namespace
