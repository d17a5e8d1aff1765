#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {
class Button;
class Canvas;
class Template;
}  // namespace engine

namespace zk {

class SettingsPanel;

// The cog every menu carries: opens a settings panel made from its template over the screen.
class SettingsButton : public engine::Component {
 public:
  ENGINE_TYPE_NAME(SettingsButton)
  void Visit(engine::FieldVisitor& v) override;

  engine::Template* settingsPanelTemplate = nullptr;
  engine::Button* settingsButton = nullptr;
  // The enclosing canvas the panel goes under; found when created.
  engine::Canvas* canvas = nullptr;
  // The open panel, if any.
  engine::Ref<SettingsPanel> settingsPanel;

 private:
  engine::Ref<engine::Button> listened_;

  void Open();

 protected:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace zk
