/*
 * Fills one gallery entry; a single test, whether the count is above zero, decides both the fade
 * and the visibility of the number.
 */
#include "game/results/CupGalleryItem.h"

#include "engine/core/GameObject.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(CupGalleryItem);

void CupGalleryItem::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "cupImage", cupImage);
  engine::Field(v, "textContainer", textContainer);
  engine::Field(v, "textElement", textElement);
}

std::string CupGalleryItem::WinsText(int n) {
  return "x" + std::to_string(n);
}

void CupGalleryItem::Init(engine::Sprite* cupPicture, int n) {
  wins = n;
  const bool won = n > 0;
  if (cupImage != nullptr) {
    cupImage->SetSprite(cupPicture);
    // Only alpha is written, in both cases, so the tint survives and a faded entry can become
    // bright again.
    cupImage->color.a = won ? 1.0f : kNotWonAlpha;
  }
  if (textElement != nullptr) textElement->SetText(WinsText(n));
  if (textContainer != nullptr) textContainer->SetActive(won);
}

}  // namespace zk
