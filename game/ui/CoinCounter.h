#pragma once

#include "engine/core/Component.h"
#include "engine/serial/TypeRegistry.h"
#include "engine/tween/Tween.h"

namespace engine {
class Text;
class Transform;
}  // namespace engine

namespace zk {

class PlayerData;
class RaceInfoData;

// The player's coins in a corner of every menu screen; it follows the progress as coins are won
// or spent, with a little pop when the number changes. Given a race record instead, it counts
// the coins picked up in the race.
class CoinCounter : public engine::Component {
 public:
  ENGINE_TYPE_NAME(CoinCounter)
  void Visit(engine::FieldVisitor& v) override;

  PlayerData* playerData = nullptr;
  RaceInfoData* raceInfo = nullptr;
  engine::Text* text = nullptr;
  // What pops when the number changes (the counter itself when none).
  engine::Transform* pop = nullptr;

  int Shown() const { return shown; }
  void Refresh();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void HandleDataChange();

  int shown = -1;
  engine::Tween popTween;
};

}  // namespace zk
