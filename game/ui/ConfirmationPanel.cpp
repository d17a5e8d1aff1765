/*
 * Asks a yes/no question and reports the answer by one of two routes. Both Confirm overloads store
 * where the answer goes and meet in Ask, which rewires the buttons, lays out the picture and, once
 * Start has run, replays the growth. A press passes through HandleYes or HandleNo into Close,
 * which locks the answer and shrinks the inner transform. A stored action runs at the press, while
 * a confirmable hears when the shrink ends.
 */
#include "game/ui/ConfirmationPanel.h"

#include <cmath>
#include <utility>

#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/serial/SceneFile.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/localisation/TextElementLocaliser.h"
#include "game/ui/IConfirmable.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(ConfirmationPanel);

namespace {

// The question follows language changes while the dialog is open.
void SetLocalisedText(engine::Text* text, const std::string& copyId) {
  if (!text) return;
  auto* localiser = text->gameObject()->GetComponent<TextElementLocaliser>();
  if (!localiser) localiser = text->gameObject()->AddComponent<TextElementLocaliser>();
  localiser->SetNewCopyId(copyId);
}

// Width and height of the picture as the holder shows it at its natural size; nothing for a
// picture that cannot be drawn.
bool NaturalSize(engine::Sprite* picture, float& width, float& height) {
  // The negated test also turns away a NaN, and it comes before the division below, so
  // pixelsPerUnit is never zero there.
  if (!picture || !picture->texture() || !(picture->pixelsPerUnit() > 0.0f)) return false;
  const engine::RectInt r = picture->rect();
  const float k = 100.0f / picture->pixelsPerUnit();
  width = static_cast<float>(r.width) * k;
  height = static_cast<float>(r.height) * k;
  return true;
}

}  // namespace

void ConfirmationPanel::Visit(engine::FieldVisitor& v) {
  Field(v, "yesButton", yesButton);
  Field(v, "noButton", noButton);
  Field(v, "textField", textField);
  Field(v, "inner", inner);
  Field(v, "imageHolder", imageHolder);
}

float ConfirmationPanel::PictureScale(float width, float height) {
  if (!(width > 0.0f) || !(height > 0.0f) || !std::isfinite(width) || !std::isfinite(height))
    return 0.0f;
  // The box is 330 by 250, a ratio of 1.32. A 500 by 500 picture has ratio 1, so height limits it:
  // 250 / 500 = 0.5. One of 660 by 330 has ratio 2, so width does: 330 / 660 = 0.5, giving 330 by
  // 165. Smaller pictures are enlarged by the same rule.
  return width / height < kPictureWidth / kPictureHeight ? kPictureHeight / height
                                                         : kPictureWidth / width;
}

ConfirmationPanel* ConfirmationPanel::Open(const engine::Template* dialogTemplate,
                                           engine::Transform* parent) {
  if (dialogTemplate == nullptr) return nullptr;
  engine::GameObject* dialog = engine::Instantiate(dialogTemplate, parent);
  auto* panel = dialog != nullptr ? dialog->GetComponent<ConfirmationPanel>() : nullptr;
  if (panel == nullptr && dialog != nullptr) engine::Destroy(dialog);
  return panel;
}

void ConfirmationPanel::Confirm(const std::string& textKey, IConfirmable* target,
                                engine::Sprite* picture) {
  // Actions left from an earlier question would otherwise run beside the target's answer.
  onSuccessAction = nullptr;
  onFailureAction = nullptr;
  Ask(textKey, target, picture);
}

void ConfirmationPanel::Confirm(const std::string& textKey, std::function<void()> onSuccess,
                                std::function<void()> onFailure, engine::Sprite* picture) {
  onSuccessAction = std::move(onSuccess);
  onFailureAction = std::move(onFailure);
  Ask(textKey, nullptr, picture);
}

void ConfirmationPanel::Ask(const std::string& textKey, IConfirmable* target,
                            engine::Sprite* picture) {
  SetLocalisedText(textField, textKey);
  confirmable = target;
  confirmableLife = dynamic_cast<engine::Object*>(target);
  // Remembers that the reference was set at all, so Close can tell a destroyed object from a
  // confirmable that never was an engine object.
  confirmableIsObject = confirmableLife.get() != nullptr;
  answered = false;
  if (yesButton) {
    // Asking again must not stack handlers; this also drops listeners added by other code.
    yesButton->onClick.RemoveAll();
    yesButton->onClick.Add(this, &ConfirmationPanel::HandleYes);
  }
  if (noButton) {
    noButton->onClick.RemoveAll();
    noButton->onClick.Add(this, &ConfirmationPanel::HandleNo);
  }
  BuildPanel(picture);
  // Asked again after it has appeared (perhaps already shrunk away): appear afresh.
  if (startCalled()) Grow();
}

void ConfirmationPanel::BuildPanel(engine::Sprite* picture) {
  transform()->SetLocalPosition(glm::vec3(0.0f));
  if (!imageHolder) return;
  float width = 0.0f, height = 0.0f;
  const float scale = NaturalSize(picture, width, height) ? PictureScale(width, height) : 0.0f;
  if (scale <= 0.0f) {
    imageHolder->SetSprite(static_cast<engine::Sprite*>(nullptr));
    imageHolder->gameObject()->SetActive(false);
    return;
  }
  imageHolder->gameObject()->SetActive(true);
  imageHolder->SetSprite(picture);
  // PictureScale worked from the natural size, so the holder takes that size from the new sprite
  // before it is scaled.
  imageHolder->SetNativeSize();
  imageHolder->transform()->SetLocalScale({scale, scale, 1.0f});
}

void ConfirmationPanel::Start() {
  if (!answered) Grow();
}

void ConfirmationPanel::Grow() {
  if (!inner) return;
  // A shrink left from the previous answer would pull the scale towards 0 against this growth.
  engine::Tweens::Kill(inner);
  grow = engine::Tweens::Scale(inner, 1.0f, kGrowSeconds)
             .From(kGrowFrom)
             .SetEase(engine::Ease::OutElastic)
             .SetUnscaled();
}

void ConfirmationPanel::HandleYes() {
  if (answered) return;
  // The local copy keeps the callable alive if the action asks a new question, which overwrites
  // the member. Because the answer is locked before the action runs, that question's reset of
  // answered stands.
  auto action = onSuccessAction;
  Success();
  if (action) action();
}

void ConfirmationPanel::HandleNo() {
  if (answered) return;
  auto action = onFailureAction;
  Fail();
  if (action) action();
}

// Called directly, this closes and tells the confirmable but runs no stored action; HandleYes does
// that.
void ConfirmationPanel::Success() {
  Close(true);
}

void ConfirmationPanel::Fail() {
  Close(false);
}

void ConfirmationPanel::Close(bool success) {
  // One answer per question: a second tap during the shrink must not buy or leave twice.
  if (answered) return;
  answered = true;
  grow.Kill();
  // The shrink ends later than this call, so the panel is held by a reference that is tested again
  // before use.
  auto notify = [self = engine::Ref<ConfirmationPanel>(this), success] {
    if (!self) return;
    IConfirmable* target = self->confirmable;
    // A confirmable that has been destroyed meanwhile (its scene went) hears nothing.
    if (!target || (self->confirmableIsObject && !self->confirmableLife)) return;
    if (success) {
      target->OnSuccess();
    } else {
      target->OnFail();
    }
  };
  if (!inner) {
    notify();
    return;
  }
  engine::Tweens::Scale(inner, 0.0f, kShrinkSeconds).SetUnscaled().OnComplete(notify);
}

}  // namespace zk
