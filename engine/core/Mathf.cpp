/*
 * Holds two numeric helpers: decimal rounding with ties going to the even neighbour, and a damped
 * step towards a target that carries its velocity between calls.
 */
#include "engine/core/Mathf.h"

#include <cfenv>

namespace engine {

double Mathf::RoundHalfEven(double v, int decimals) {
  const double scale = std::pow(10.0, decimals);
  const double scaled = v * scale;
  // Ties are judged on the decimal value the caller sees, not on binary noise.
  const double floorPart = std::floor(scaled);
  const double frac = scaled - floorPart;
  double rounded;
  // For 0.125 at 2 decimals, scaled is 12.5 and the even floor 12 gives 0.12; 0.375 gives 37.5,
  // then 38 and 0.38.
  if (std::fabs(frac - 0.5) < 1e-9) {
    rounded = std::fmod(floorPart, 2.0) == 0.0 ? floorPart : floorPart + 1.0;
  } else {
    rounded = std::round(scaled);
  }
  return rounded / scale;
}

float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime,
                        float deltaTime, float maxSpeed) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  // Approximates e to the power -x without calling the exponential function.
  const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  const float originalTo = target;
  const float maxChange = maxSpeed * smoothTime;
  change = Clamp(change, -maxChange, maxChange);
  target = current - change;
  const float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * exp;
  float output = target + (change + temp) * exp;
  // Both tests agree once the step reaches or passes the goal, so output is pinned there.
  if ((originalTo - current > 0.0f) == (output > originalTo)) {
    output = originalTo;
    velocity = (output - originalTo) / deltaTime;
  }
  return output;
}

}  // namespace engine
