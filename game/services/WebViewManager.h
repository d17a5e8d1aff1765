#pragma once

#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/serial/TypeRegistry.h"
#include "game/core/SingletonMB.h"
#include "game/services/WebViewExitMethod.h"

namespace zk {

class WebView;

// Opens the game's links. The offline pages shipped with the game (the legal pages copied to the
// private files folder) open inside the game in a readable view with a way back; web addresses
// (http and https only) open in the system browser, and only after a grown-up has passed the
// parental gate; anything else (file:, javascript:, data:, other apps' schemes) is refused.
class WebViewManager : public SingletonMB<WebViewManager> {
 public:
  ENGINE_TYPE_NAME(WebViewManager)

  enum class LinkKind { LocalPage, Web, Refused };
  static LinkKind Classify(const std::string& url);

  // The in-game view, made on first use; the next page reuses it with its exit method unchanged.
  bool Setup(WebViewExitMethod method);
  bool OpenURL(const std::string& url) { return OpenURL(url, WebViewExitMethod::Inject); }
  // False when the address is refused. A web address returns true once the gate is asked.
  bool OpenURL(const std::string& url, WebViewExitMethod method);
  // A store page (the rating), behind the same gate; the system's store handler opens it.
  bool OpenStorePage(const std::string& url);

  // A text message from the page's script bridge: "close" or "CLOSE_TRIGGERED" closes the view.
  void ReceiveMessage(const std::string& message);

  WebView* webView() const;

  // Where a web address goes once the gate is passed (the system browser); tests replace it.
  static std::function<bool(const std::string&)>& ExternalOpener();

 private:
  void AskThenOpen(const std::string& url);
  engine::Ref<WebView> view;
};

}  // namespace zk
