#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {
class SpriteRenderer;
class Texture2D;
}  // namespace engine

namespace zk {

// The billboard in each level: shows the native ad's main image on its screen (the child
// object AdIconGO) and reports the impression; when the level goes, the next ad is loaded.
class NativeAdBillboard : public engine::Component {
 public:
  ENGINE_TYPE_NAME(NativeAdBillboard)
  void Visit(engine::FieldVisitor& v) override;

  static constexpr float kPixelsPerUnit = 64.0f;

  // Asks the ad service to show its ad here, then records the impression.
  void Show();
  // Shows the whole texture, pivot at its centre, 64 pixels per unit; null clears the screen.
  void SetAdTexture(std::shared_ptr<engine::Texture2D> icon);
  // Shows `testTexture` (a picture of the package), for checking a layout without an ad.
  void ShowTestTexture();
  bool HasAd() const { return shown; }

  engine::SpriteRenderer* adImage = nullptr;
  std::string testTexture;

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  bool shown = false;
};

}  // namespace zk
