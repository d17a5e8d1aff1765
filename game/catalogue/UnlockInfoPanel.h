#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace zk {

class GameConfigData;
class VehicleBodyData;

// The workshop's small panel under a locked body: the one to four cups whose wins unlock it.
class UnlockInfoPanel : public engine::Component {
 public:
  ENGINE_TYPE_NAME(UnlockInfoPanel)
  void Visit(engine::FieldVisitor& v) override;

  GameConfigData* gameConfigData = nullptr;
  engine::GameObject* oneCupLayout = nullptr;
  engine::GameObject* oneCupLayoutRTL = nullptr;
  engine::GameObject* fourCupLayout = nullptr;
  engine::GameObject* fourCupLayoutRTL = nullptr;
  engine::Image* oneCupImage = nullptr;
  engine::Image* oneCupImageRTL = nullptr;
  std::vector<engine::Image*> fourCupsImages;
  std::vector<engine::Image*> fourCupImagesRTL;

  void Show(const VehicleBodyData* vehicleBody);
  void Hide();
  bool IsSingleCup() const { return isSingleCup; }
  bool Shown() const;

 private:
  void ChooseLayout();
  bool isSingleCup = false;
};

}  // namespace zk
