#pragma once

namespace engine {
class GameObject;
}

namespace zk {

// The owner of a carousel (usually the screen's controller): hears when a move starts, when it
// has settled and which item is current.
class ICarouselable {
 public:
  virtual ~ICarouselable() = default;
  virtual void OnMoveStart(int targetIndex, int currentIndex) = 0;
  virtual void OnMoveEnd(int currentIndex) = 0;
  virtual void OnCarouselIndexChange(int index, engine::GameObject* item) = 0;
};

}  // namespace zk
