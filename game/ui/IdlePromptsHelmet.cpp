/*
 * Guides the helmet screen in two steps, read afresh from the scene controller on each RunIdle.
 * Until a helmet is selected it shows a drag from the current carousel item to the target
 * position; after that it points at the tick button.
 */
#include "game/ui/IdlePromptsHelmet.h"

#include "engine/core/GameObject.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/catalogue/HelmetData.h"
#include "game/ui/HandPrompt.h"
#include "game/workshop/DraggableHelmet.h"
#include "game/workshop/HelmetCarouselItem.h"
#include "game/workshop/HelmetSceneController.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(IdlePromptsHelmet);

void IdlePromptsHelmet::Visit(engine::FieldVisitor& v) {
  IdlePrompts::Visit(v);
  engine::Field(v, "helmetController", helmetController);
  engine::Field(v, "tickBtn", tickBtn);
}

void IdlePromptsHelmet::RunIdle() {
  if (helmetController == nullptr) return;
  HelmetCarouselItem* item = helmetController->CurrCarouselItem;
  if (!helmetController->HasSelectedHelmet) {
    // The drag needs an item, its picture, its data and a target; if one is missing, no hint is
    // shown this time.
    if (item == nullptr || item->draggableHelmet == nullptr || item->Helmet() == nullptr ||
        helmetController->selectedHelmetPosition == nullptr)
      return;
    glm::vec2 size(150.0f);
    // The picture's drawn size replaces the 150 square: 200 by 100 at scale 0.5 gives 100 by 50.
    if (auto* rt = dynamic_cast<engine::RectTransform*>(item->draggableHelmet->transform()))
      size = rt->sizeDelta() * glm::vec2(rt->localScale());
    Drag(&HandPrompt::GuideHelmetDrag, ScreenPoint(item->draggableHelmet),
         ScreenPoint(helmetController->selectedHelmetPosition), item->Helmet()->SelectionImage(),
         size);
    return;
  }
  if (Visible(tickBtn.get())) Press(&HandPrompt::GuideHelmetTick, ScreenPoint(tickBtn.get()));
}

}  // namespace zk
