#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/serial/TypeRegistry.h"
#include "game/services/WebViewExitMethod.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace zk {

// The in-game page view ("WebViewObject", template WebViewPage): a shipped HTML page drawn as
// readable text over the game, with the game's close button when the exit method is Inject.
class WebView : public engine::Component {
 public:
  ENGINE_TYPE_NAME(WebView)
  void Visit(engine::FieldVisitor& v) override;

  engine::Text* titleText = nullptr;
  engine::Text* bodyText = nullptr;
  engine::Button* closeButton = nullptr;
  engine::GameObject* content = nullptr;

  void Init(WebViewExitMethod method);
  WebViewExitMethod ExitMethod() const { return exitMethod; }
  // Reads the page; a missing page in the player's language falls back to the default one.
  bool LoadURL(const std::string& path);
  void SetVisibility(bool visible);
  const std::string& LoadedPath() const { return loadedPath; }
  const std::string& Title() const;
  const std::string& Body() const;

  // The page's script bridge.
  void ReceiveMessage(const std::string& message);

  // Largest page read; the shipped ones are a few kilobytes.
  static constexpr std::size_t kMaxPageBytes = 512 * 1024;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Close();
  WebViewExitMethod exitMethod = WebViewExitMethod::Inject;
  std::string loadedPath;
};

}  // namespace zk
