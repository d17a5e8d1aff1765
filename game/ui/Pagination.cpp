/*
 * Keeps a row of dots in step with a carousel. Start registers with the carousel, Setup builds and
 * places the dots, and index changes move the lit sprite from one dot to another. A tapped dot
 * comes back through OnPagePressed, which looks up its place in pages and sends the carousel
 * there.
 */
#include "game/ui/Pagination.h"

#include <cmath>

#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/serial/SceneFile.h"
#include "engine/ui/Image.h"
#include "game/ui/Carousel.h"
#include "game/ui/PaginationPage.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(Pagination);

void Pagination::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "carousel", carousel);
  engine::Field(v, "initialPage", initialPage);
  engine::Field(v, "lit", lit);
  engine::Field(v, "unlit", unlit);
  engine::Field(v, "pageSpacing", pageSpacing);
}

void Pagination::Start() {
  if (!carousel) return;
  carousel->SetPagination(this);
  // An empty carousel is left for later: OnCarouselIndexChange calls Setup as well.
  if (carousel->Count() > 0) Setup();
}

void Pagination::Setup() {
  if (!carousel || !initialPage) return;
  const int count = carousel->Count();
  if (isInitialised && count == itemCount) return;
  // Refilled with another number of items: the copies of the template dot are made again.
  for (std::size_t i = 1; i < pages.size(); ++i)
    if (pages[i]) engine::Destroy(pages[i]->gameObject());
  // The loop above starts at 1 because pages[0] is the template itself, which must survive to be
  // copied again.
  pages.clear();
  itemCount = count;
  selectedIndex = carousel->CurrentIndex();
  initialPage->pagination = this;
  initialPage->gameObject()->SetActive(itemCount > 0);
  if (itemCount > 0) pages.emplace_back(initialPage);
  for (int i = 1; i < itemCount; ++i) {
    engine::GameObject* copy = engine::Instantiate(initialPage->gameObject(), transform());
    auto* page = copy ? copy->GetComponent<PaginationPage>() : nullptr;
    if (page) page->pagination = this;
    // Stored even when null, so that a place in pages stays equal to the item's index.
    pages.emplace_back(page);
  }
  // Centres the row on x = 0. Four dots give a centre of 1 plus 0.5, so at spacing 40 they stand
  // at -60, -20, 20 and 60; five give a centre of 2 and run from -80 to 80.
  const float indexOffset = itemCount % 2 == 0 ? 0.5f : 0.0f;
  const float centreIndex = std::floor((static_cast<float>(itemCount) - 0.5f) * 0.5f);
  for (int i = 0; i < itemCount; ++i) {
    PaginationPage* page = pages[static_cast<std::size_t>(i)].get();
    if (!page) continue;
    const float x =
        (static_cast<float>(i) - centreIndex - indexOffset) * static_cast<float>(pageSpacing);
    page->transform()->SetLocalPosition({x, 0.0f, 1.0f});
    Light(i, i == selectedIndex);
  }
  isInitialised = true;
}

void Pagination::Light(int index, bool on) {
  if (index < 0 || index >= static_cast<int>(pages.size())) return;
  PaginationPage* page = pages[static_cast<std::size_t>(index)].get();
  if (!page || !page->dot) return;
  page->dot->SetSprite(on ? lit : unlit);
}

void Pagination::OnCarouselIndexChange(int index, engine::GameObject*) {
  // Run first because the item count may have changed, and the dots must match it before one is
  // lit.
  Setup();
  // The old dot goes dark before the new one is lit, so an unchanged index still ends up lit.
  Light(selectedIndex, false);
  selectedIndex = index;
  Light(selectedIndex, true);
}

void Pagination::OnPagePressed(PaginationPage* page) {
  if (!carousel) return;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    if (pages[i].get() == page) {
      carousel->SetIndex(static_cast<int>(i), false, 1.0f);
      return;
    }
  }
}

}  // namespace zk
