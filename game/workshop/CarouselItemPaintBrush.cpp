/*
 * Shows a brush as a stack of tinted sprites and makes it the painter's brush when tapped.
 * SetBrushData links the pot to its painter, brush and carousel. Select then sets the brush, names
 * this object as the carousel's selected item and plays the highlight. Each pot listens to
 * onItemSelected and deselects itself when the item named is another one.
 */
#include "game/workshop/CarouselItemPaintBrush.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/serial/SceneFile.h"
#include "engine/serial/Template.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/audio/SoundManager.h"
#include "game/catalogue/BrushData.h"
#include "game/ui/Carousel.h"
#include "game/workshop/MakeSceneSoundNames.h"
#include "game/workshop/Painter.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(CarouselItemPaintBrush);

void CarouselItemPaintBrush::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "uiLayers", uiLayers);
  engine::Field(v, "priceTag", priceTag);
  engine::Field(v, "selectedSprite", selectedSprite);
  engine::Field(v, "deselectedSprite", deselectedSprite);
  engine::Field(v, "button", button);
  engine::Field(v, "selectedIndicator", selectedIndicator);
}

void CarouselItemPaintBrush::Awake() {
  // The scale at rest is read once, and both highlight tweens are worked out from it, so repeated
  // taps do not make the pot grow further.
  initialScale = transform()->localScale();
  if (button != nullptr) button->onClick.Add(this, &CarouselItemPaintBrush::Select);
  if (selectedIndicator != nullptr) {
    engine::GameObject* go = engine::Instantiate(selectedIndicator, transform());
    if (go != nullptr) {
      selectionIndicatorInstance = go->GetComponent<engine::Image>();
      go->SetActive(false);
    }
  }
  if (priceTag != nullptr) priceTag->SetActive(false);
}

// Removes the two handlers added in Awake and SetBrushData, so neither the button nor the carousel
// calls into a destroyed pot.
void CarouselItemPaintBrush::OnDestroy() {
  if (button != nullptr) button->onClick.Remove(this, &CarouselItemPaintBrush::Select);
  if (carouselRef != nullptr)
    carouselRef->onItemSelected.Remove(this, &CarouselItemPaintBrush::OnItemSelected);
}

void CarouselItemPaintBrush::SetBrushData(Painter* p, BrushData* brush, Carousel* carousel) {
  painter = p;
  brushData = brush;
  carouselRef = carousel;
  // Subscribed before the null check on the brush, so a pot without a brush still follows the
  // carousel's selection.
  if (carousel != nullptr)
    carousel->onItemSelected.Add(this, &CarouselItemPaintBrush::OnItemSelected);
  if (brush == nullptr) return;
  const auto& layers = brush->brushUI.layers;
  for (std::size_t i = 0; i < uiLayers.size(); ++i) {
    engine::Image* image = uiLayers[i];
    if (image == nullptr) continue;
    // With three images and two layer sprites, the third image is switched off. A null sprite
    // inside the list hides its image too.
    const bool has = i < layers.size() && layers[i] != nullptr;
    image->gameObject()->SetActive(has);
    if (!has) continue;
    image->SetSprite(layers[i]);
    image->color = brush->brushUI.TintsLayer(i) ? brush->colour : engine::Color::white();
  }
}

void CarouselItemPaintBrush::Select() {
  isSelected = true;
  if (painter != nullptr) painter->SetBrush(brushData);
  if (carouselRef != nullptr) carouselRef->SetSelectedItem(gameObject());
  // The running tween is killed first, or a shrink begun by Deselect would fight this one over the
  // same scale.
  scaleTween.Kill();
  scaleTween = engine::Tweens::Scale(transform(), initialScale * 1.1f, 1.0f)
                   .SetEase(engine::Ease::OutElastic)
                   .SetUnscaled();
  SoundManager::PlaySound(MakeSceneSoundNames::select_paint);
  if (engine::Image* ind = selectionIndicatorInstance.get()) {
    ind->gameObject()->SetActive(true);
    if (brushData != nullptr) ind->color = brushData->colour;
    ind->transform()->SetAsFirstSibling();
    ind->transform()->SetLocalPosition({0, 0, 0});
    // Starts below full size so that the tween to 1.0 shows on each tap, even when an earlier one
    // left the indicator at 1.0.
    ind->transform()->SetLocalScale({0.8f, 0.8f, 1.0f});
    indicatorTween.Kill();
    indicatorTween = engine::Tweens::Scale(ind->transform(), 1.0f, 1.0f)
                         .SetEase(engine::Ease::OutElastic)
                         .SetUnscaled();
  }
}

void CarouselItemPaintBrush::Deselect() {
  // Remembered so that only the pot that was selected shrinks back; the others start no tween when
  // a different pot is picked.
  const bool was = isSelected;
  isSelected = false;
  if (was) {
    scaleTween.Kill();
    scaleTween = engine::Tweens::Scale(transform(), initialScale, 1.0f)
                     .SetEase(engine::Ease::OutElastic)
                     .SetUnscaled();
  }
  if (engine::Image* ind = selectionIndicatorInstance.get()) ind->gameObject()->SetActive(false);
}

void CarouselItemPaintBrush::OnItemSelected(engine::GameObject* item) {
  if (item != gameObject()) Deselect();
}

}  // namespace zk
