/*
 * Shows an HTML file as a title and a body of readable text. The view starts hidden; LoadURL fills
 * the texts and SetVisibility then brings up `content`, so the two are called in that order. The
 * close button and the page's message both end in Close, which destroys the whole object instead
 * of hiding it.
 */
#include "game/services/WebView.h"

#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/FileIO.h"
#include "game/localisation/Localiser.h"
#include "game/services/HtmlText.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(WebView);

namespace {
const std::string kEmpty;
}

void WebView::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "titleText", titleText);
  engine::Field(v, "bodyText", bodyText);
  engine::Field(v, "closeButton", closeButton);
  engine::Field(v, "content", content);
}

void WebView::Awake() {
  if (closeButton) closeButton->onClick.Add(this, &WebView::Close);
  SetVisibility(false);
}

void WebView::OnDestroy() {
  if (closeButton) closeButton->onClick.Remove(this, &WebView::Close);
}

void WebView::Init(WebViewExitMethod method) {
  exitMethod = method;
  // A page that must post its own message gets no button from the game.
  if (closeButton) closeButton->gameObject()->SetActive(method == WebViewExitMethod::Inject);
}

const std::string& WebView::Title() const {
  return titleText ? titleText->text() : kEmpty;
}

const std::string& WebView::Body() const {
  return bodyText ? bodyText->text() : kEmpty;
}

bool WebView::LoadURL(const std::string& path) {
  namespace fs = std::filesystem;
  FileIO::ReadResult read = FileIO::ReadFile(path, kMaxPageBytes, false);
  std::string used = path;
  if (read.status != FileIO::ReadStatus::Ok) {
    // The page in the default language stands in for one that is missing or unreadable.
    Localiser* l = Localiser::exists() ? Localiser::Instance() : nullptr;
    // Built in the folder of the page asked for: "/a/legal-fr.html" gives "/a/legal-en-gb.html"
    // when there is no localiser.
    const std::string fallback =
        (fs::path(path).parent_path() /
         ("legal-" + (l ? l->defaultLanguage : std::string("en-gb")) + ".html"))
            .string();
    // The default page itself could not be read, so a second try would only repeat the first.
    if (fallback == path) return false;
    read = FileIO::ReadFile(fallback, kMaxPageBytes, false);
    if (read.status != FileIO::ReadStatus::Ok) return false;
    used = fallback;
  }
  const HtmlText page = HtmlToReadableText(read.bytes);
  Localiser* l = Localiser::exists() ? Localiser::Instance() : nullptr;
  for (engine::Text* t : {titleText, bodyText}) {
    if (!t) continue;
    // Set on each load, since a reused view may last have shown another language.
    if (l) t->font = l->GetCorrectFont(l->DefaultFont());
    t->isRightToLeftText = Localiser::CurrentIsRTL();
  }
  if (titleText) titleText->SetText(page.title);
  if (bodyText) bodyText->SetText(page.body);
  // Holds the file really read, which may be the fallback. A failed load returns earlier and
  // leaves the previous page and path as they were.
  loadedPath = used;
  return true;
}

void WebView::SetVisibility(bool visible) {
  if (content) content->SetActive(visible);
}

void WebView::ReceiveMessage(const std::string& message) {
  if (message == "close" || message == "CLOSE_TRIGGERED") Close();
}

void WebView::Close() {
  engine::Destroy(gameObject());
}

}  // namespace zk
