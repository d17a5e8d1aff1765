#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/serial/TypeRegistry.h"
#include "engine/tween/Tween.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

namespace zk {

class MakeVehicle;
class Painter;

// The round button at the paint station that switches the body between its factory finish and
// the player's paint job; its picture previews the finish the vehicle does not show.
class SwapSkinBtn : public engine::Component {
 public:
  ENGINE_TYPE_NAME(SwapSkinBtn)
  void Visit(engine::FieldVisitor& v) override;

  engine::Button* btn = nullptr;
  std::vector<engine::Image*> imageLayers;
  MakeVehicle* makeVehicle = nullptr;
  Painter* painter = nullptr;

  void Show(MakeVehicle* vehicle, Painter* p);
  void Hide();
  void SwapSkin();
  void UpdateShownSkin();
  void Clear();
  bool Shown() const { return shown; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Tween scaleTween;
  bool shown = false;
  bool bound = false;
};

}  // namespace zk
