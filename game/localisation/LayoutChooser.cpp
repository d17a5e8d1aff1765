/*
 * Keeps one of two layout objects active according to the language's reading direction. Subscribe
 * also refreshes at once, so a language change missed while disabled is caught up on when enabled
 * again.
 */
#include "game/localisation/LayoutChooser.h"

#include "engine/core/GameObject.h"
#include "engine/serial/FieldVisitor.h"
#include "game/localisation/Localiser.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(LayoutChooser);

void LayoutChooser::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "layoutLTR", layoutLTR);
  engine::Field(v, "layoutRTL", layoutRTL);
}

void LayoutChooser::Awake() {
  Subscribe();
}

void LayoutChooser::OnEnable() {
  Subscribe();
}

void LayoutChooser::OnDisable() {
  Unsubscribe();
}

void LayoutChooser::OnDestroy() {
  Unsubscribe();
}

void LayoutChooser::Subscribe() {
  Localiser* l = Localiser::Instance();
  if (!l) return;
  // Awake and OnEnable both come here; removing first keeps one registration.
  l->OnLanguageChanged.Remove(this, &LayoutChooser::Refresh);
  l->OnLanguageChanged.Add(this, &LayoutChooser::Refresh);
  Refresh(l->SelectedLanguage());
}

void LayoutChooser::Unsubscribe() {
  // Asking exists() first means that Instance() is not called at teardown when there is no
  // Localiser.
  Localiser* l = Localiser::exists() ? Localiser::Instance() : nullptr;
  if (l) l->OnLanguageChanged.Remove(this, &LayoutChooser::Refresh);
}

void LayoutChooser::Refresh(const std::string& code) {
  Localiser* l = Localiser::exists() ? Localiser::Instance() : nullptr;
  // Without a Localiser the left-to-right layout is shown.
  const bool rtl = l && l->IsRTL(code);
  if (layoutLTR) layoutLTR->SetActive(!rtl);
  if (layoutRTL) layoutRTL->SetActive(rtl);
}

}  // namespace zk
