#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/serial/TypeRegistry.h"
#include "engine/tween/Tween.h"

namespace engine {
class Button;
class Image;
class Sprite;
class Template;
class Text;
class Transform;
}  // namespace engine

namespace zk {

class IConfirmable;

// The yes/no dialog shown before destructive or leaving actions. Made from a template each time;
// whoever asked destroys it once answered. Runs on real time so it works while the game is paused.
class ConfirmationPanel : public engine::Component {
 public:
  ENGINE_TYPE_NAME(ConfirmationPanel)
  void Visit(engine::FieldVisitor& v) override;

  // Sizes the picture is fitted into: tall pictures to this height, wide ones to this width.
  static constexpr float kPictureHeight = 250.0f;
  static constexpr float kPictureWidth = 330.0f;
  static constexpr float kGrowFrom = 0.8f;
  static constexpr float kGrowSeconds = 1.0f;
  static constexpr float kShrinkSeconds = 0.2f;

  // Makes a dialog from `dialogTemplate` under `parent`; null (and nothing left in the scene)
  // when the template makes no dialog.
  static ConfirmationPanel* Open(const engine::Template* dialogTemplate, engine::Transform* parent);
  // Asks with the text of `textKey`; `confirmable` (may be null) hears the answer once the
  // dialog has shrunk away.
  void Confirm(const std::string& textKey, IConfirmable* confirmable,
               engine::Sprite* picture = nullptr);
  // As above without a confirmable: the actions run at the moment of the click.
  void Confirm(const std::string& textKey, std::function<void()> onSuccess,
               std::function<void()> onFailure, engine::Sprite* picture = nullptr);
  // Places the dialog at its parent's origin and shows the picture fitted, or hides its holder.
  void BuildPanel(engine::Sprite* picture = nullptr);
  void Success();
  void Fail();

  // The uniform scale that fits a picture of that size; 0 for an empty or unusable size.
  static float PictureScale(float width, float height);

  // True once yes or no was pressed; later presses are ignored.
  bool Answered() const { return answered; }

  engine::Button* yesButton = nullptr;
  engine::Button* noButton = nullptr;
  engine::Text* textField = nullptr;
  engine::Transform* inner = nullptr;
  engine::Image* imageHolder = nullptr;
  IConfirmable* confirmable = nullptr;

 protected:
  void Start() override;

 private:
  void Ask(const std::string& textKey, IConfirmable* target, engine::Sprite* picture);
  void Grow();
  void HandleYes();
  void HandleNo();
  // Shrinks `inner` away, then tells the confirmable (when it still exists).
  void Close(bool success);

  engine::Ref<engine::Object> confirmableLife;  // set when the confirmable is an engine object
  bool confirmableIsObject = false;
  std::function<void()> onSuccessAction;
  std::function<void()> onFailureAction;
  engine::Tween grow;
  bool answered = false;
};

}  // namespace zk
