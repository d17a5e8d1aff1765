/*
 * Shows the team selection hints in a fixed order: the arrow until it has been pressed, then the
 * tick button. The click handler records the press in arrowPressed, and RunIdle reads it on its
 * next call.
 */
#include "game/ui/IdlePromptsTeamSelect.h"

#include "engine/core/GameObject.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/HandPrompt.h"
#include "game/ui/IdleTimer.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(IdlePromptsTeamSelect);

void IdlePromptsTeamSelect::Visit(engine::FieldVisitor& v) {
  IdlePrompts::Visit(v);
  engine::Field(v, "arrowBtn", arrowBtn);
  engine::Field(v, "tickBtn", tickBtn);
}

void IdlePromptsTeamSelect::OnAwake() {
  if (arrowBtn) arrowBtn->onClick.Add(this, &IdlePromptsTeamSelect::OnArrowPressed);
}

void IdlePromptsTeamSelect::OnDestroy() {
  if (arrowBtn) arrowBtn->onClick.Remove(this, &IdlePromptsTeamSelect::OnArrowPressed);
  IdlePrompts::OnDestroy();
}

void IdlePromptsTeamSelect::OnArrowPressed() {
  // The handler stays on the button, so later presses also restart the idle count.
  IdleTimer::Reset();
  arrowPressed = true;
}

void IdlePromptsTeamSelect::RunIdle() {
  if (arrowPressed) {
    if (tickBtn && tickBtn->gameObject()->activeInHierarchy())
      Press(&HandPrompt::GuideTeamSelectTick, ScreenPoint(tickBtn.get()));
    // Once the arrow has been pressed its hint does not return, even while the tick button is
    // hidden.
    return;
  }
  if (arrowBtn && arrowBtn->gameObject()->activeInHierarchy()) {
    glm::vec3 at = ScreenPoint(arrowBtn.get());
    // Moves the point to the left by half the arrow's width, 30 for an arrow 60 wide.
    if (auto* rt = dynamic_cast<engine::RectTransform*>(arrowBtn->transform()))
      at.x -= rt->rect().width * 0.5f;
    Press(&HandPrompt::GuideTeamSelectArrow, at);
  }
}

}  // namespace zk
