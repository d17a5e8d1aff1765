/*
 * Turns a click into a scene change, either at once or after a question. When confirmation is
 * wanted, HandleClick opens a dialog, keeps it in confirmObject and may hide uiContainer.
 * OnSuccess then closes the dialog and loads the scene, while OnFail closes it and shows the
 * container again.
 */
#include "game/ui/NavigateScreenButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/serial/SceneFile.h"
#include "engine/serial/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/scenes/SceneController.h"
#include "game/ui/ConfirmationPanel.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(NavigateScreenButton);

namespace {

// Walks up the parents. A transform counts as within itself, and a null one is within nothing.
bool IsWithin(const engine::Transform* t, const engine::Transform* ancestor) {
  for (; t; t = t->parent())
    if (t == ancestor) return true;
  return false;
}

}  // namespace

void NavigateScreenButton::Visit(engine::FieldVisitor& v) {
  Field(v, "sceneToLoad", sceneToLoad);
  Field(v, "shouldShowLoadingScreen", shouldShowLoadingScreen);
  Field(v, "shouldConfirm", shouldConfirm);
  Field(v, "uiContainer", uiContainer);
  Field(v, "confirmationTemplate", confirmationTemplate);
  Field(v, "canvas", canvas);
}

void NavigateScreenButton::Awake() {
  if (!canvas) canvas = GetComponentInParent<engine::Canvas>();
  BindButton();
}

void NavigateScreenButton::Start() {
  // Code may add the button after this component.
  BindButton();
}

void NavigateScreenButton::BindButton() {
  // Awake and Start both call this; once the button is found, the early return keeps the handler
  // from being added twice.
  if (button) return;
  button = GetComponent<engine::Button>();
  if (button) button->onClick.Add(this, &NavigateScreenButton::HandleClick);
}

void NavigateScreenButton::OnDestroy() {
  if (button) button->onClick.Remove(this, &NavigateScreenButton::HandleClick);
}

void NavigateScreenButton::HandleClick() {
  if (!shouldConfirm) {
    LoadTarget();
    return;
  }
  // A second tap while the question is open asks nothing new.
  if (confirmObject) return;
  engine::Transform* parent = nullptr;
  if (uiContainer) parent = uiContainer->transform()->parent();
  // The canvas stands in when there is no container, or when the container has no parent.
  if (!parent && canvas) parent = canvas->transform();
  // Hiding a container that holds the dialog would hide the question too.
  const bool hideContainer = uiContainer && !IsWithin(parent, uiContainer->transform());
  // Without a dialog to ask with, the button does nothing rather than leave unasked.
  if (!confirmationTemplate || !parent) return;
  auto* panel = ConfirmationPanel::Open(confirmationTemplate, parent);
  if (!panel) return;
  confirmObject = panel;
  // Passes this object as the one to be told the answer, through OnSuccess or OnFail.
  panel->Confirm(kConfirmTextKey, static_cast<IConfirmable*>(this));
  // Done last, so the early returns above leave the screen showing when no dialog could be opened.
  if (hideContainer) uiContainer->SetActive(false);
}

void NavigateScreenButton::OnSuccess() {
  CloseDialog();
  LoadTarget();
}

void NavigateScreenButton::OnFail() {
  CloseDialog();
  if (uiContainer) uiContainer->SetActive(true);
}

void NavigateScreenButton::CloseDialog() {
  if (confirmObject) engine::Destroy(confirmObject->gameObject());
  // Emptied so that HandleClick can ask again on a later tap.
  confirmObject.reset();
}

void NavigateScreenButton::LoadTarget() {
  if (SceneController* scenes = SceneController::Instance())
    scenes->LoadScene(sceneToLoad, shouldShowLoadingScreen, SceneName::Loading);
}

}  // namespace zk
