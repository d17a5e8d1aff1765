/*
 * Sorts each address by Classify and sends it one of three ways: a shipped page into the in-game
 * view, a web address through the parental gate to the system browser, or nowhere. The view is
 * held by a Ref, so once it has closed itself the next page finds it gone and Setup makes a new
 * one.
 */
#include "game/services/WebViewManager.h"

#include <cctype>
#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Url.h"
#include "engine/serial/AssetDatabase.h"
#include "engine/serial/SceneFile.h"
#include "game/services/ParentalGatePanel.h"
#include "game/services/WebView.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(WebViewManager);

namespace {

bool StartsWithNoCase(const std::string& s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

// A shipped page: a "legal-<code>.html" file directly in the private files folder's "legal".
bool IsShippedPage(const std::string& path) {
  const std::string& root = engine::Application::persistentDataPath();
  if (root.empty() || path.empty()) return false;
  namespace fs = std::filesystem;
  const fs::path p(path);
  // A relative path would depend on the working directory.
  if (!p.is_absolute()) return false;
  const std::string name = p.filename().string();
  if (name.rfind("legal-", 0) != 0 || p.extension() != ".html") return false;
  std::error_code ec;
  // Both folders are resolved before they are compared, so ".." or a linked folder cannot disguise
  // another place: "<root>/legal/../x/legal-fr.html" resolves to "<root>/x" and fails.
  const fs::path folder = fs::weakly_canonical(fs::path(root) / "legal", ec);
  if (ec) return false;
  const fs::path parent = fs::weakly_canonical(p.parent_path(), ec);
  return !ec && parent == folder;
}

}  // namespace

WebViewManager::LinkKind WebViewManager::Classify(const std::string& url) {
  for (char c : url)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return LinkKind::Refused;
  if (StartsWithNoCase(url, "https://") || StartsWithNoCase(url, "http://")) {
    // Something after the scheme, and no white space that a handler might split on.
    const std::size_t rest = url.find("//") + 2;
    if (rest >= url.size() || url.find(' ') != std::string::npos) return LinkKind::Refused;
    return LinkKind::Web;
  }
  // Only a plain path can be a shipped page; "file:" and every other scheme are refused.
  if (url.find(':') != std::string::npos) return LinkKind::Refused;
  return IsShippedPage(url) ? LinkKind::LocalPage : LinkKind::Refused;
}

std::function<bool(const std::string&)>& WebViewManager::ExternalOpener() {
  // Made on the first call and shared by the whole program; assigning to the returned reference
  // replaces it for later links.
  static std::function<bool(const std::string&)> opener = [](const std::string& url) {
    return engine::Url::Open(url);
  };
  return opener;
}

WebView* WebViewManager::webView() const {
  return view.get();
}

bool WebViewManager::Setup(WebViewExitMethod method) {
  if (view) return true;
  engine::Template* tmpl = engine::AssetDatabase::GetTemplate("WebViewPage");
  engine::GameObject* go = tmpl ? engine::Instantiate(tmpl, nullptr) : nullptr;
  WebView* made = go ? go->GetComponent<WebView>() : nullptr;
  if (!made) {
    if (go) engine::Destroy(go);
    return false;
  }
  go->SetName("WebViewObject");
  made->Init(method);
  view = engine::Ref<WebView>(made);
  return true;
}

bool WebViewManager::OpenURL(const std::string& url, WebViewExitMethod method) {
  switch (Classify(url)) {
    case LinkKind::Web:
      AskThenOpen(url);
      return true;
    case LinkKind::LocalPage: {
      // Remembers whether the view was made for this page. If loading fails, a new view is closed
      // again, while one already open keeps its page.
      const bool fresh = !view;
      if (!Setup(method)) return false;
      if (!view->LoadURL(url)) {
        if (fresh) ReceiveMessage("close");
        return false;
      }
      view->SetVisibility(true);
      return true;
    }
    case LinkKind::Refused:
      break;
  }
  return false;
}

bool WebViewManager::OpenStorePage(const std::string& url) {
  // Checked ahead of Classify, which refuses these schemes for their colon. Other addresses must
  // be web links, so a shipped page's path returns false here.
  const bool store = StartsWithNoCase(url, "market://") || StartsWithNoCase(url, "itms-apps://");
  if (!store) return Classify(url) == LinkKind::Web && OpenURL(url);
  AskThenOpen(url);
  return true;
}

void WebViewManager::AskThenOpen(const std::string& url) {
  // The address is copied, because the gate may answer after the caller's string is gone. The
  // opener is looked up at that moment, and an empty one opens nothing.
  ParentalGatePanel::Ask([url] {
    if (ExternalOpener()) ExternalOpener()(url);
  });
}

void WebViewManager::ReceiveMessage(const std::string& message) {
  if (WebView* v = view.get()) v->ReceiveMessage(message);
}

}  // namespace zk
