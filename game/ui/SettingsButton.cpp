#include "game/ui/SettingsButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/serial/SceneFile.h"
#include "engine/serial/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/ui/SettingsPanel.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(SettingsButton);

void SettingsButton::Visit(engine::FieldVisitor& v) {
  Field(v, "settingsPanelTemplate", settingsPanelTemplate);
  Field(v, "settingsButton", settingsButton);
}

void SettingsButton::Awake() {
  if (!settingsButton) settingsButton = GetComponent<engine::Button>();
  if (settingsButton) {
    settingsButton->onClick.Add(this, &SettingsButton::Open);
    listened_ = settingsButton;
  }
  // The panel covers the whole screen: it goes under the outermost canvas.
  canvas = nullptr;
  for (engine::Transform* t = transform(); t; t = t->parent())
    if (auto* c = t->gameObject()->GetComponent<engine::Canvas>()) canvas = c;
}

void SettingsButton::OnDestroy() {
  if (listened_) listened_->onClick.Remove(this, &SettingsButton::Open);
}

void SettingsButton::Open() {
  if (settingsPanel || !settingsPanelTemplate) return;  // one panel at a time
  // A panel that is a canvas of its own looks the same over every menu, whatever that menu's
  // canvas is scaled to; any other goes under the menu's canvas.
  settingsPanel = engine::InstantiateAs<SettingsPanel>(settingsPanelTemplate, nullptr);
  if (settingsPanel && !settingsPanel->GetComponent<engine::Canvas>() && canvas)
    settingsPanel->transform()->SetParent(canvas->transform(), false);
}

}  // namespace zk
