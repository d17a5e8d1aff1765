#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/serial/TypeRegistry.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Text.h"

namespace engine {
class FontAsset;
}

namespace zk {

// Fills the text on its object with the text of `copyId` in the current language, with that
// language's font and reading direction, and opens localised links tapped inside it. Follows
// every language change and scene load.
// Scene fields: "copyId", "forceOriginalAlignment".
class TextElementLocaliser : public engine::Component, public engine::IPointerClickHandler {
 public:
  ENGINE_TYPE_NAME(TextElementLocaliser)
  void Visit(engine::FieldVisitor& v) override;

  std::string copyId;
  bool forceOriginalAlignment = false;

  engine::Text* TextElement() const { return textElement; }
  const std::string& CopyId() const { return copyId; }
  void SetNewCopyId(const std::string& id);
  // Shows the plural form of the copy id for `count` (and keeps it across language changes).
  void SetNewCopyId(const std::string& id, long long count);
  void Refresh();
  void Refresh(const std::string& code);

  void OnPointerClick(engine::PointerEventData& e) override;
  // Opens a tapped link's address: the in-app web view. Replaceable (tests).
  static std::function<void(const std::string& url)>& LinkOpener();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Subscribe();
  void Unsubscribe();
  void UpdateLocalisedCopy();
  void HandleLanguageChanged(const std::string& code);

  engine::Text* textElement = nullptr;
  engine::FontAsset* originalFont = nullptr;
  engine::TextAlignmentOptions originalAlignment = engine::TextAlignmentOptions::TopLeft;
  bool hasCount = false;
  long long count = 0;
};

}  // namespace zk
