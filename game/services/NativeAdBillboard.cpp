/*
 * Puts a native ad's picture on a sprite in the level. Start tries at once and Update tries again
 * until a show succeeds, which sets `shown` and ends the polling. The picture itself comes back
 * through SetAdTexture, which NativeAdInstance calls while showing.
 */
#include "game/services/NativeAdBillboard.h"

#include <utility>

#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/serial/FieldVisitor.h"
#include "game/services/AdManager.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(NativeAdBillboard);

void NativeAdBillboard::Visit(engine::FieldVisitor& v) {
  Field(v, "adImage", adImage);
  Field(v, "testTexture", testTexture);
}

void NativeAdBillboard::Start() {
  Show();
}

void NativeAdBillboard::Update() {
  // The ad may arrive after the level was built: show it as soon as it is there.
  if (!shown && AdManager::exists())
    if (AdManager* ads = AdManager::Instance(); ads && ads->IsNativeAdReady()) Show();
}

void NativeAdBillboard::Show() {
  AdManager* ads = AdManager::Instance();
  if (!ads) return;
  shown = ads->ShowNativeAd(this);
  if (shown) ads->RecordNativeAdImpression();
}

void NativeAdBillboard::SetAdTexture(std::shared_ptr<engine::Texture2D> icon) {
  if (!adImage) return;
  if (!icon) {
    adImage->SetSprite(static_cast<engine::Sprite*>(nullptr));
    return;
  }
  // Measured before the next line moves `icon` away. At 64 pixels per unit, a 128 by 64 texture
  // covers 2 by 1 units.
  const engine::RectInt whole{0, 0, icon->width(), icon->height()};
  adImage->SetSprite(engine::Sprite::Create(std::move(icon), whole, {0.5f, 0.5f}, kPixelsPerUnit));
}

void NativeAdBillboard::ShowTestTexture() {
  if (!testTexture.empty()) SetAdTexture(engine::Texture2D::LoadAsset(testTexture));
}

void NativeAdBillboard::OnDestroy() {
  // Tested before Instance() is called, so that a shutdown neither reaches for the manager nor
  // asks for another ad.
  if (AdManager::exists() && !AdManager::Quitting())
    if (AdManager* ads = AdManager::Instance()) ads->NativeAdFinished();
}

}  // namespace zk
