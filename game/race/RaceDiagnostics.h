#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {
class Text;
}

namespace zk {

class VehicleControllerV2;

// Frames per second, averaged every half second, with the lowest and highest averages seen.
// A diagnostic overlay: the race scene has it switched off.
class FPSCounter : public engine::Component {
 public:
  ENGINE_TYPE_NAME(FPSCounter)
  void Visit(engine::FieldVisitor& v) override;
  void Update() override;

  engine::Text* textAvg = nullptr;
  engine::Text* textMin = nullptr;
  engine::Text* textMax = nullptr;
  float FPSHighBracket = 50;
  float FPSMediumBracket = 30;
  engine::Color FPSHigh = engine::Color(0.2f, 0.85f, 0.3f, 1.0f);
  engine::Color FPSMedium = engine::Color(1.0f, 0.75f, 0.1f, 1.0f);
  engine::Color FPSLow = engine::Color(0.95f, 0.25f, 0.2f, 1.0f);

  static constexpr float kInterval = 0.5f;
  engine::Color ColourFor(float fps) const;
  float FramesMin() const { return framesMin; }
  float FramesMax() const { return framesMax; }

 private:
  void Show(engine::Text* text, const char* label, float value);

  float accumulatedTime = 0;
  int frames = 0;
  float sinceShown = 0;
  float framesMin = 999;
  float framesMax = 0;
};

// The player's car in numbers: race time, boost, ground contact, velocity, flips, time scale.
// A diagnostic overlay: the race scene has it switched off.
class Info : public engine::Component {
 public:
  ENGINE_TYPE_NAME(Info)
  void Visit(engine::FieldVisitor& v) override;
  void Update() override;

  engine::Ref<VehicleControllerV2> car;
  engine::Text* text = nullptr;

  static std::string Describe(float totalTime, bool boosting, float boostLeft, bool grounded,
                              float vx, float vy, int flips, float timeScale);

 private:
  float totalTime = 0;
};

}  // namespace zk
