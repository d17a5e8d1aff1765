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

// The player's coins in a corner of every menu screen; it follows the progress as coins are won
// or spent, with a little pop when the number changes.
class CoinCounter : public engine::Component {
 public:
  ENGINE_TYPE_NAME(CoinCounter)
  void Visit(engine::FieldVisitor& v) override;

  PlayerData* playerData = nullptr;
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
