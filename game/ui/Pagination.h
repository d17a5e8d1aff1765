#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {
class GameObject;
class Sprite;
}  // namespace engine

namespace zk {

class Carousel;
class PaginationPage;

// The row of dots under a carousel: one per item, the current one lit; tapping a dot moves the
// carousel there.
class Pagination : public engine::Component {
 public:
  ENGINE_TYPE_NAME(Pagination)
  void Visit(engine::FieldVisitor& v) override;

  Carousel* carousel = nullptr;
  // The template dot, which is also the first dot.
  PaginationPage* initialPage = nullptr;
  engine::Sprite* lit = nullptr;
  engine::Sprite* unlit = nullptr;
  int pageSpacing = 40;

  // Lays out one dot per carousel item, centred; again only when the item count changed.
  void Setup();
  void OnCarouselIndexChange(int index, engine::GameObject* item);
  void OnPagePressed(PaginationPage* page);

  bool IsInitialised() const { return isInitialised; }
  int ItemCount() const { return itemCount; }
  int SelectedIndex() const { return selectedIndex; }
  const std::vector<engine::Ref<PaginationPage>>& Pages() const { return pages; }

 protected:
  void Start() override;

 private:
  void Light(int index, bool on);

  bool isInitialised = false;
  int itemCount = 0;
  int selectedIndex = 0;
  std::vector<engine::Ref<PaginationPage>> pages;
};

}  // namespace zk
