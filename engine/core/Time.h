#pragma once

namespace engine {

// Frame time as game code reads it. Inside FixedUpdate, deltaTime() is the fixed step.
class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static float time();
  static float unscaledTime();
  static float fixedTime();
  // The clocks at full precision: timers that compare against them stay frame-exact however long
  // the game has run (a float clock loses whole frames after a few minutes).
  static double timeAsDouble();
  static double unscaledTimeAsDouble();
  static float timeScale();
  static void SetTimeScale(float value);
  static float fixedDeltaTime();
  static void SetFixedDeltaTime(float value);
  static float maximumDeltaTime();
  static void SetMaximumDeltaTime(float value);
  static int frameCount();
  static bool inFixedTimeStep();

 private:
  friend class Application;
  static void Reset();
  static void BeginFrame(float unscaledDt);
  static void BeginFixedStep();
  static void EndFixedStep();
  // The fixed clock starts again from the frame clock (no fixed step is owed).
  static void AlignFixedTime();
};

}  // namespace engine
