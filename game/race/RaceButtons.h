#pragma once

#include "engine/core/Component.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {
class Button;
}

namespace zk {

class RaceInfoData;

// The banana button's own press: reported when the finger goes down, so that the same touch
// does not also start a flip.
class BananaBtn : public engine::Component {
 public:
  ENGINE_TYPE_NAME(BananaBtn)
  void Visit(engine::FieldVisitor& v) override;
  void Start() override;
  void OnDestroy() override;

  RaceInfoData* raceInfo = nullptr;
  engine::Button* btn = nullptr;
};

// The pause button: hidden until the race is set up, pops out while paused and at the end.
class PauseBtn : public engine::Component {
 public:
  ENGINE_TYPE_NAME(PauseBtn)
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  RaceInfoData* raceInfo = nullptr;
  engine::Button* btn = nullptr;

  void onClick();
  void Show();
  void Hide();

 private:
  void Subscribe(bool on);
};

// Reloads the race at once, without a loading screen.
class RestartBtn : public engine::Component {
 public:
  ENGINE_TYPE_NAME(RestartBtn)
  void Visit(engine::FieldVisitor& v) override;
  void Start() override;
  void OnDestroy() override;

  RaceInfoData* raceInfo = nullptr;
  engine::Button* btn = nullptr;

  void onClick();
};

}  // namespace zk
