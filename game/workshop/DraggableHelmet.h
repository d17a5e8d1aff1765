#pragma once

#include "engine/serial/TypeRegistry.h"
#include "game/workshop/DraggableBuyable.h"

namespace engine {
class Image;
class Sprite;
}  // namespace engine

namespace zk {

class BuyableItem;
class HelmetData;
class HelmetSceneController;

// A helmet's picture in the helmet carousel: dragged onto the characters' heads to choose it,
// tapped to buy it when it is not owned.
class DraggableHelmet : public DraggableBuyable {
 public:
  ENGINE_TYPE_NAME(DraggableHelmet)

  // A release counts as a drop below the canvas's centre line and within this many units of the
  // centre to either side: where the characters stand.
  static constexpr float kDropHalfWidth = 150.0f;

  zk::HelmetData* HelmetData = nullptr;
  HelmetSceneController* sceneController = nullptr;

  void SetHelmet(zk::HelmetData* helmet, bool mayDrag, bool affordable,
                 HelmetSceneController* scene);
  // Whether a release at that canvas position is a drop on the characters.
  static bool IsDropPosition(glm::vec3 onCanvas);

  void OnBeginDrag(engine::PointerEventData& e) override;
  void OnEndDrag(engine::PointerEventData& e) override;
};

}  // namespace zk
