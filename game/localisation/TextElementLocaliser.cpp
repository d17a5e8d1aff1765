/*
 * Keeps one text element in step with the localiser. Awake remembers the font and alignment the
 * scene gave the element, and each update works from those and writes text, font, direction and
 * alignment. Updates come from enabling, a new copy id, an explicit refresh or the localiser's
 * OnLanguageChanged event. A tap takes a separate path: link id, localised address, then
 * LinkOpener.
 */
#include "game/localisation/TextElementLocaliser.h"

#include "engine/core/GameObject.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/PointerEventData.h"
#include "game/localisation/Localiser.h"
#include "game/services/WebViewManager.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(TextElementLocaliser);

namespace {

// Right-to-left text reads from the right edge; centred and other alignments stay.
engine::TextAlignmentOptions Mirrored(engine::TextAlignmentOptions a) {
  switch (a) {
    case engine::TextAlignmentOptions::TopLeft:
      return engine::TextAlignmentOptions::TopRight;
    case engine::TextAlignmentOptions::Left:
      return engine::TextAlignmentOptions::Right;
    default:
      return a;
  }
}

// The call is compiled only if W has a fitting OpenURL; otherwise the function does nothing. It
// has to be a template, since only there is the discarded branch left unchecked.
template <class W>
void Open(W* web, const std::string& url) {
  if constexpr (requires { web->OpenURL(url); }) {
    if (web) web->OpenURL(url);
  }
}

}  // namespace

void TextElementLocaliser::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "copyId", copyId);
  engine::Field(v, "forceOriginalAlignment", forceOriginalAlignment);
}

void TextElementLocaliser::Awake() {
  textElement = gameObject()->GetComponent<engine::Text>();
  if (textElement) {
    // Taken before the first update, which overwrites both on the element.
    originalFont = textElement->font;
    originalAlignment = textElement->alignment;
  }
  UpdateLocalisedCopy();
  Subscribe();
}

void TextElementLocaliser::OnEnable() {
  Subscribe();
  // Events raised while the component was disabled were missed, so the text is brought up to date
  // here.
  UpdateLocalisedCopy();
}

void TextElementLocaliser::OnDisable() {
  Unsubscribe();
}

void TextElementLocaliser::OnDestroy() {
  Unsubscribe();
}

void TextElementLocaliser::Subscribe() {
  Localiser* l = Localiser::Instance();
  if (!l) return;
  // Awake and OnEnable both subscribe. Removing first keeps a single registration, and so one
  // update per event.
  l->OnLanguageChanged.Remove(this, &TextElementLocaliser::HandleLanguageChanged);
  l->OnLanguageChanged.Add(this, &TextElementLocaliser::HandleLanguageChanged);
}

void TextElementLocaliser::Unsubscribe() {
  // While quitting the service may still exist but no longer be handed out.
  Localiser* l = Localiser::exists() ? Localiser::Instance() : nullptr;
  if (l) l->OnLanguageChanged.Remove(this, &TextElementLocaliser::HandleLanguageChanged);
}

void TextElementLocaliser::SetNewCopyId(const std::string& id) {
  copyId = id;
  // Drops the number of an earlier counted text, or the new id would be looked up in its plural
  // form.
  hasCount = false;
  UpdateLocalisedCopy();
}

void TextElementLocaliser::SetNewCopyId(const std::string& id, long long value) {
  copyId = id;
  hasCount = true;
  count = value;
  UpdateLocalisedCopy();
}

void TextElementLocaliser::Refresh() {
  UpdateLocalisedCopy();
}

void TextElementLocaliser::Refresh(const std::string& /*code*/) {
  UpdateLocalisedCopy();
}

void TextElementLocaliser::HandleLanguageChanged(const std::string& /*code*/) {
  UpdateLocalisedCopy();
}

void TextElementLocaliser::UpdateLocalisedCopy() {
  if (!textElement) return;
  Localiser* l = Localiser::Instance();
  if (!l) {
    textElement->SetText({});
    return;
  }
  // A text that names no font uses the game's own; the language may swap either.
  textElement->font = l->GetCorrectFont(originalFont ? originalFont : l->DefaultFont());
  // An unknown copy id shows as an empty text.
  textElement->SetText(hasCount ? l->GetTextByCopyId(copyId, count).value_or("")
                                : l->GetTextByCopyId(copyId).value_or(""));
  // Set before the alignment, which depends on it. Mirroring starts from the original alignment,
  // so going to a right-to-left language and back restores Left instead of flipping the current
  // value.
  textElement->isRightToLeftText = l->IsRTL(l->SelectedLanguage());
  textElement->alignment = !textElement->isRightToLeftText || forceOriginalAlignment
                               ? originalAlignment
                               : Mirrored(originalAlignment);
}

void TextElementLocaliser::OnPointerClick(engine::PointerEventData& e) {
  if (!textElement) return;
  const int link = textElement->FindIntersectingLink(e.position, e.pressEventCamera());
  // A negative index means the tap hit no link.
  if (link < 0) return;
  Localiser* l = Localiser::exists() ? Localiser::Instance() : nullptr;
  if (!l) return;
  const std::optional<std::string> url = l->GetLinkById(textElement->GetLinkID(link));
  if (!url || url->empty()) return;
  if (LinkOpener()) LinkOpener()(*url);
}

std::function<void(const std::string&)>& TextElementLocaliser::LinkOpener() {
  // The web view is looked up at each tap, not when the opener is created.
  static std::function<void(const std::string&)> opener = [](const std::string& url) {
    Open(WebViewManager::Instance(), url);
  };
  return opener;
}

}  // namespace zk
