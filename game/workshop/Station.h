#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "game/localisation/CopyId.h"
#include "game/ui/ICarouselable.h"
#include "game/ui/IConfirmable.h"

namespace engine {
class GameObject;
class Sprite;
class Template;
}  // namespace engine

namespace zk {

class BuyableItem;
class Carousel;
class ConfirmationPanel;
class MakeData;
class MakeSceneController;
class PlayerData;

// One station of the workshop's conveyor. The scene controller activates it on arrival and
// deactivates it on leaving; the station calls back `Move` on the controller once its exit is
// over. Every station buys items the same way: a question, then the inventory.
class Station : public engine::Component, public IConfirmable, public ICarouselable {
 public:
  void Visit(engine::FieldVisitor& v) override;

  static constexpr const char* kBuyTextKey = CopyId("buyThisItem");

  MakeSceneController* makeSceneController = nullptr;
  zk::MakeData* makeData = nullptr;
  engine::Ref<Carousel> partCarousel;
  PlayerData* playerData = nullptr;
  bool canProgress = true;
  BuyableItem* buyableItem = nullptr;
  engine::Ref<ConfirmationPanel> confirmObject;
  engine::GameObject* uiHolder = nullptr;
  engine::Template* confirmationTemplate = nullptr;

  void OnSuccess() override;
  void OnFail() override;
  virtual void Deactivate(bool isForward);
  virtual void Activate(bool isForward);
  virtual void Finalise();
  virtual void PurchaseItem(BuyableItem* item, engine::Sprite* sprite);
  virtual void RefreshCarouselItems();

  void OnMoveStart(int targetIndex, int currentIndex) override;
  void OnMoveEnd(int currentIndex) override;
  void OnCarouselIndexChange(int index, engine::GameObject* itemGO) override;

  // The sticker station is passed over while the vehicle shows no paint job.
  virtual bool SkippedWithoutPaintJob() const { return false; }

  // A delayed call on real time that ends with this station.
  engine::Tween After(float seconds, std::function<void()> fn);

 protected:
  void OnDestroy() override;
  void CloseDialog();
  // Refills the station's carousel with one item from `itemTemplate` per listed catalogue item,
  // leaving out disabled items and those neither owned nor shown before purchase; `setup` gets
  // each new item with its ownership and affordability. Returns to `index` at once when given.
  void FillCarousel(const std::vector<BuyableItem*>& list, engine::Template* itemTemplate,
                    const std::function<void(engine::GameObject*, BuyableItem*, bool, bool)>& setup,
                    int index = -1);
  // Grows (1) or shrinks (0) the row's previous and next arrows in 0.1 s.
  void ScaleCarouselButtons(float to);
  // The coins and ownership the station's items show.
  bool Owns(const BuyableItem* item) const;
  bool Affords(const BuyableItem* item) const;
};

}  // namespace zk
