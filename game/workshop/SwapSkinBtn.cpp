/*
 * Drives a button that swaps the vehicle's finish and draws a layered picture of the other one.
 * Show stores the vehicle and painter, draws the preview, pops the button in and binds the click.
 * A click runs SwapSkin, which swaps the vehicle, redraws the preview and turns painting physics
 * on or off to match. Hide unbinds the click and empties the layers. Scale animations share
 * scaleTween, killed before a new one starts so that two never drive the transform at once.
 */
#include "game/workshop/SwapSkinBtn.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/serial/Template.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/vehicle/MakeVehicle.h"
#include "game/vehicle/Vehicle.h"
#include "game/workshop/Painter.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(SwapSkinBtn);

void SwapSkinBtn::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "btn", btn);
  engine::Field(v, "imageLayers", imageLayers);
  engine::Field(v, "makeVehicle", makeVehicle);
  engine::Field(v, "painter", painter);
}

void SwapSkinBtn::Awake() {
  transform()->SetLocalScale({0.0f, 0.0f, 1.0f});
  gameObject()->SetActive(false);
}

void SwapSkinBtn::OnDestroy() {
  if (bound && btn != nullptr) btn->onClick.Remove(this, &SwapSkinBtn::SwapSkin);
}

namespace {
Vehicle* VehicleOf(MakeVehicle* m) {
  return m != nullptr ? m->vehicle : nullptr;
}
}  // namespace

void SwapSkinBtn::Show(MakeVehicle* vehicle, Painter* p) {
  makeVehicle = vehicle;
  painter = p;
  // Must follow the two assignments above, since the preview reads both the vehicle and the
  // painter.
  UpdateShownSkin();
  scaleTween.Kill();
  gameObject()->SetActive(true);
  Vehicle* v = VehicleOf(makeVehicle);
  // A vehicle in the user skin rests at 1.1 and any other at 1.0, the same sizes SwapSkin uses.
  const float to = v != nullptr && v->isUserSkin ? 1.1f : 1.0f;
  transform()->SetLocalScale({0.8f, 0.8f, 1.0f});
  scaleTween =
      engine::Tweens::Scale(transform(), to, 1.2f).SetEase(engine::Ease::OutElastic).SetUnscaled();
  // Without the bound test, a second Show with no Hide between would add the handler twice and a
  // click would swap the skin twice.
  if (btn != nullptr && !bound) {
    btn->onClick.Add(this, &SwapSkinBtn::SwapSkin);
    bound = true;
  }
  shown = true;
}

void SwapSkinBtn::Hide() {
  if (btn != nullptr && bound) btn->onClick.Remove(this, &SwapSkinBtn::SwapSkin);
  bound = false;
  scaleTween.Kill();
  scaleTween = engine::Tweens::Scale(transform(), 0.0f, 0.25f).SetUnscaled();
  gameObject()->SetActive(false);
  shown = false;
  Clear();
}

void SwapSkinBtn::SwapSkin() {
  Vehicle* v = VehicleOf(makeVehicle);
  if (v == nullptr) return;
  v->SwapSkin();
  UpdateShownSkin();
  scaleTween.Kill();
  // Read after the swap, so the branch follows the finish now on the vehicle.
  if (v->isUserSkin) {
    if (painter != nullptr) painter->ApplyPaintingMat();
    v->EnablePaintingPhysics();
    scaleTween = engine::Tweens::Scale(transform(), 1.1f, 1.0f)
                     .SetEase(engine::Ease::OutElastic)
                     .SetUnscaled();
  } else {
    v->DisablePaintingPhysics();
    scaleTween = engine::Tweens::Scale(transform(), 1.0f, 1.0f)
                     .SetEase(engine::Ease::OutElastic)
                     .SetUnscaled();
  }
}

void SwapSkinBtn::Clear() {
  for (engine::Image* image : imageLayers) {
    if (image == nullptr) continue;
    image->SetSprite(static_cast<engine::Sprite*>(nullptr));
    image->material = nullptr;
    image->color = engine::Color(0, 0, 0, 0);
    image->transform()->SetLocalPosition({0, 0, 0});
    image->transform()->SetLocalScale({1, 1, 1});
  }
}

void SwapSkinBtn::UpdateShownSkin() {
  Vehicle* v = VehicleOf(makeVehicle);
  if (v == nullptr) {
    Clear();
    return;
  }
  // The preview shows the finish the vehicle does not.
  const bool previewBlank = !v->isUserSkin;
  // The white textures get the painter's material on the front and back paint layers below; the
  // painted textures are drawn without one.
  const std::vector<engine::Sprite*>& list = previewBlank ? v->whiteTextures : v->paintedTextures;
  const auto [front, back] = v->GetPaintLayerIndexes();
  for (std::size_t i = 0; i < imageLayers.size(); ++i) {
    engine::Image* image = imageLayers[i];
    if (image == nullptr) continue;
    // There may be more images than textures: with 3 textures, images from index 3 on are made
    // transparent and reset.
    if (i >= list.size() || list[i] == nullptr) {
      image->SetSprite(static_cast<engine::Sprite*>(nullptr));
      image->material = nullptr;
      image->color = engine::Color(0, 0, 0, 0);
      image->transform()->SetLocalPosition({0, 0, 0});
      image->transform()->SetLocalScale({1, 1, 1});
      continue;
    }
    image->SetSprite(list[i]);
    image->color = engine::Color::white();
    const int idx = static_cast<int>(i);
    if (idx == front || idx == back) {
      image->material = previewBlank && painter != nullptr ? painter->PaintingMaterial() : nullptr;
      bool offset = previewBlank ? v->isUIOffsetRequiredByUnPaintedLayers
                                 : v->isUIOffsetRequiredByPaintedLayers;
      // This flag exchanges the two offset settings: a blank preview then reads the painted
      // layers' one, and a painted preview the unpainted layers' one.
      if (v->TreatIsPaintedBackwardsInUI)
        offset = previewBlank ? v->isUIOffsetRequiredByPaintedLayers
                              : v->isUIOffsetRequiredByUnPaintedLayers;
      if (!offset) {
        image->transform()->SetLocalPosition({0, 0, 0});
        image->transform()->SetLocalScale({1, 1, 1});
        continue;
      }
    }
    // Reached by layers other than front and back, and by those two when their offset is required.
    image->transform()->SetLocalPosition(v->uiPosOffset);
    image->transform()->SetLocalScale(v->uiScaleOffset);
  }
}

}  // namespace zk
