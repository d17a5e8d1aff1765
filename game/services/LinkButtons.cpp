// The three link buttons: each binds its button when the scene starts and opens its link through
// the web view manager.
#include "engine/core/GameObject.h"
#include "engine/serial/AssetDatabase.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/Button.h"
#include "game/core/PlayerData.h"
#include "game/localisation/Localiser.h"
#include "game/services/ExternalLinkBtn.h"
#include "game/services/ExternalLinkLocalisedBtn.h"
#include "game/services/MoreAppsButton.h"
#include "game/services/WebViewManager.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(ExternalLinkBtn);
ENGINE_REGISTER_COMPONENT(ExternalLinkLocalisedBtn);
ENGINE_REGISTER_COMPONENT(MoreAppsButton);

namespace {

// Gives an empty string both when there is no localiser and when the id has no link; OpenLink then
// ignores the press, so callers need no check of their own.
std::string LocalisedLink(const std::string& linkId) {
  Localiser* l = Localiser::exists() ? Localiser::Instance() : nullptr;
  if (!l) return {};
  return l->GetLinkById(linkId).value_or("");
}

// Callers may pass the result of a failed lookup straight in, since an empty address or a missing
// web view manager ends the call with nothing opened.
void OpenLink(const std::string& url, WebViewExitMethod method) {
  if (url.empty()) return;
  if (WebViewManager* web = WebViewManager::Instance()) web->OpenURL(url, method);
}

}  // namespace

void ExternalLinkBtn::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "URLToNavigate", URLToNavigate);
}
void ExternalLinkBtn::Start() {
  // Kept in a member because OnDestroy has to remove the handler from the same button it was added
  // to. With no Button on the object, no handler is bound.
  button = gameObject()->GetComponent<engine::Button>();
  if (button) button->onClick.Add(this, &ExternalLinkBtn::Open);
}
void ExternalLinkBtn::OnDestroy() {
  if (button) button->onClick.Remove(this, &ExternalLinkBtn::Open);
}
void ExternalLinkBtn::Open() {
  OpenLink(URLToNavigate, WebViewExitMethod::Inject);
}

void ExternalLinkLocalisedBtn::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "linkId", linkId);
}
void ExternalLinkLocalisedBtn::Start() {
  button = gameObject()->GetComponent<engine::Button>();
  if (button) button->onClick.Add(this, &ExternalLinkLocalisedBtn::Open);
}
void ExternalLinkLocalisedBtn::OnDestroy() {
  if (button) button->onClick.Remove(this, &ExternalLinkLocalisedBtn::Open);
}
void ExternalLinkLocalisedBtn::Open() {
  // The link is looked up at each press, not in Start, so it follows whatever the localiser
  // returns at that moment.
  OpenLink(LocalisedLink(linkId), WebViewExitMethod::Inject);
}

void MoreAppsButton::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "playerData", playerData);
  engine::Field(v, "linkId", linkId);
}
void MoreAppsButton::Start() {
  // A PlayerData already set is kept; otherwise the first asset found is taken. If there is none
  // the pointer stays null, and the Refresh below hides the button.
  if (!playerData) {
    const auto all = engine::AssetDatabase::GetAll<PlayerData>();
    if (!all.empty()) playerData = all.front();
  }
  button = gameObject()->GetComponent<engine::Button>();
  if (button) button->onClick.Add(this, &MoreAppsButton::Open);
  Refresh();
}
void MoreAppsButton::OnDestroy() {
  if (button) button->onClick.Remove(this, &MoreAppsButton::Open);
}
// Reads the player data only at the moment of the call. Start does it once, so after the terms or
// the language change it has to be called again for the button to follow.
void MoreAppsButton::Refresh() {
  const bool show =
      playerData && playerData->HasAgreedToTerms() && !playerData->SelectedLanguage().empty();
  gameObject()->SetActive(show);
}
void MoreAppsButton::Open() {
  OpenLink(LocalisedLink(linkId), WebViewExitMethod::PostMessage);
}

}  // namespace zk
