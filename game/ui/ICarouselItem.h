#pragma once

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace zk {

// Implemented by a component on each carousel item: hears the carousel's moves and whether it is
// the current item.
class ICarouselItem {
 public:
  virtual ~ICarouselItem() = default;
  virtual engine::GameObject* GO() = 0;
  virtual engine::Transform* Transform() = 0;
  virtual void OnMoveStart(int targetIndex, int currentIndex) = 0;
  virtual void OnMoveEnd(int currentIndex) = 0;
  virtual void OnSelected() = 0;
  virtual void OnDeselected() = 0;
};

}  // namespace zk
