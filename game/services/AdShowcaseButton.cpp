#include "game/services/AdShowcaseButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/Button.h"
#include "game/services/AdManager.h"
#include "game/services/RewardAdPanel.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(AdShowcaseButton);

void AdShowcaseButton::Visit(engine::FieldVisitor& v) {
  Field(v, "adLocation", adLocation);
}

void AdShowcaseButton::Start() {
  // Started on its own, the scene has no boot: the ad service comes up here.
  AdManager::Ensure();
  if (auto* button = gameObject()->GetComponent<engine::Button>())
    button->onClick.Add(this, &AdShowcaseButton::Ask);
}

void AdShowcaseButton::Ask() {
  ++asked;
  engine::Ref<AdShowcaseButton> self(this);
  RewardAdPanel::Offer(adLocation, [self] {
    if (self) ++self->continued;
  });
}

}  // namespace zk
