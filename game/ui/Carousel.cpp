/*
 * Lays items out in a row around one current index and tweens them between places. Arrows, drags
 * and flicks lead to SetIndex, which tells owner, pagination and items about the new index and
 * then has UpdatePosition place every item for it. Setup has to run before language changes or
 * soft scrolling move the row. The items, their interfaces and their move tweens sit in three
 * parallel vectors, so one index must fit all three.
 */
#include "game/ui/Carousel.h"

#include <algorithm>
#include <cmath>

#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/localisation/Localiser.h"
#include "game/ui/ICarouselItem.h"
#include "game/ui/ICarouselable.h"
#include "game/ui/IdleTimer.h"
#include "game/ui/Pagination.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(Carousel);

void Carousel::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "carouselOptions", carouselOptions);
  engine::Field(v, "previousButton", previousButton);
  engine::Field(v, "nextButton", nextButton);
  engine::Field(v, "moveToScrollDist", moveToScrollDist);
  engine::Field(v, "flickSeconds", flickSeconds);
  engine::Field(v, "flickDistance", flickDistance);
}

int Carousel::Modo(float value, int length) {
  if (length <= 0) return 0;
  const double len = static_cast<double>(length);
  // fmod keeps the sign of the value, so the length is added and the remainder taken again: -1
  // with length 5 gives -1, then 4, then 4. A value of 4.6 rounds to 5, which becomes 0 below.
  const double r = std::fmod(std::fmod(static_cast<double>(value), len) + len, len);
  const int rounded = static_cast<int>(std::nearbyint(r));
  // A fraction just below the length rounds up to it; that is slot 0 again.
  return rounded >= length ? 0 : rounded;
}

void Carousel::Awake() {
  rect = dynamic_cast<engine::RectTransform*>(transform());
  SubscribeLanguage();
}

void Carousel::OnEnable() {
  SubscribeLanguage();
}

void Carousel::OnDisable() {
  UnsubscribeLanguage();
}

void Carousel::SubscribeLanguage() {
  Localiser* l = Localiser::Instance();
  if (l == nullptr) return;
  l->OnLanguageChanged.Remove(this, &Carousel::HandleLanguageChanged);
  l->OnLanguageChanged.Add(this, &Carousel::HandleLanguageChanged);
}

void Carousel::UnsubscribeLanguage() {
  Localiser* l = Localiser::exists() ? Localiser::Instance() : nullptr;
  if (l != nullptr) l->OnLanguageChanged.Remove(this, &Carousel::HandleLanguageChanged);
}

void Carousel::HandleLanguageChanged(const std::string&) {
  // The reading direction may have turned: lay the row out again where it stands.
  if (setupDone) UpdatePosition(0.0f, true);
}

float Carousel::Across() const {
  return Localiser::CurrentIsRTL() ? -1.0f : 1.0f;
}

engine::Button* Carousel::ForwardArrow() const {
  return Across() > 0.0f ? nextButton.get() : previousButton.get();
}

engine::Button* Carousel::BackArrow() const {
  return Across() > 0.0f ? previousButton.get() : nextButton.get();
}

void Carousel::OnLeftArrow() {
  if (Across() > 0.0f)
    Previous();
  else
    Next();
}

void Carousel::OnRightArrow() {
  if (Across() > 0.0f)
    Next();
  else
    Previous();
}

void Carousel::Start() {
  if (!carouselOptions.SelfInits) return;
  std::vector<engine::GameObject*> children;
  for (int i = 0; i < transform()->childCount(); ++i)
    children.push_back(transform()->GetChild(i)->gameObject());
  Setup(children);
}

void Carousel::OnDestroy() {
  UnbindButtons();
  UnsubscribeLanguage();
}

// An owner that is an engine object is watched through controllerLife, so its callbacks stop once
// it is destroyed. An owner of another kind cannot be watched: it must outlive the carousel or be
// taken off with SetController(nullptr).
ICarouselable* Carousel::Owner() const {
  if (!controller) return nullptr;
  if (controllerIsObject && !controllerLife) return nullptr;
  return controller;
}

void Carousel::SetController(ICarouselable* owner) {
  controller = owner;
  controllerLife = dynamic_cast<engine::Object*>(owner);
  controllerIsObject = controllerLife.get() != nullptr;
}

void Carousel::SetPagination(Pagination* dots) {
  pagination = dots;
}

std::vector<engine::GameObject*> Carousel::Items() const {
  std::vector<engine::GameObject*> out;
  out.reserve(items.size());
  for (const auto& item : items) out.push_back(item.get());
  return out;
}

engine::GameObject* Carousel::CurrentItem() const {
  if (currentIndex < 0 || currentIndex >= Count()) return nullptr;
  return items[static_cast<std::size_t>(currentIndex)].get();
}

int Carousel::CentreIndex() const {
  // Half the visible row, rounded down: 5 visible gives 4.5, cut to 4, and slot 2; 4 visible gives
  // 3.5, cut to 3, and slot 1.
  const int visible =
      static_cast<int>(std::trunc(static_cast<float>(carouselOptions.VisibleItems) - 0.5f));
  return visible / 2 + carouselOptions.StartingIndexOffset;
}

float Carousel::CentreShift() const {
  // An even number of visible items has no middle one, so the row shifts by half a slot: with 4
  // visible, the offsets in view are -1.5, -0.5, 0.5 and 1.5.
  return carouselOptions.VisibleItems % 2 == 0 ? 0.5f : 0.0f;
}

float Carousel::ShortRowShift() const {
  const int n = Count();
  // Cancels CentreShift when the number of visible items is even, so 3 items with the middle one
  // current sit at -1, 0 and 1.
  return (n % 2 == 1 && n < carouselOptions.minItemsToShowArrows) ? 0.5f : 0.0f;
}

bool Carousel::InView(float slotOffset) const {
  const float half = static_cast<float>(carouselOptions.VisibleItems / 2);
  return std::fabs(slotOffset) <= half + 1e-3f;
}

float Carousel::SlotOffset(int slot) const {
  // A looping row keeps the current item in a fixed middle slot and turns the items through the
  // slots; otherwise slot and item number are the same and the whole row slides.
  const int c = carouselOptions.Loops ? Count() / 2 : currentIndex;
  return static_cast<float>(slot - c) - CentreShift();
}

int Carousel::ItemInSlot(int slot) const {
  // Rounding up cancels the half slot that CentreShift takes off. In a looping row of 5 with
  // current index 4, slot 3 has offset 1, so 5 wraps to item 0.
  return Modo(static_cast<float>(currentIndex) + std::ceil(SlotOffset(slot)), Count());
}

void Carousel::Setup(const std::vector<engine::GameObject*>& newItems, bool clearOld,
                     bool autoBindButtons) {
  if (autoBindButtons) BindButtons();
  std::vector<engine::GameObject*> fresh;
  for (auto* item : newItems)
    if (item) fresh.push_back(item);
  // An empty list leaves the old items in place even with clearOld; Clear is what empties the row.
  if (fresh.empty()) return;
  if (clearOld) {
    // New items that already hang under the carousel are kept, not destroyed with the old.
    for (int i = 0; i < transform()->childCount(); ++i) {
      engine::GameObject* child = transform()->GetChild(i)->gameObject();
      if (std::find(fresh.begin(), fresh.end(), child) == fresh.end()) engine::Destroy(child);
    }
    items.clear();
    itemInterfaces.clear();
    moveTweens.clear();
  }
  if (carouselOptions.CalculateVisibleItemsFromSize && rect && carouselOptions.ItemSpacing > 0.0f) {
    carouselOptions.VisibleItems =
        static_cast<int>(std::trunc(rect->rect().width / carouselOptions.ItemSpacing));
  }
  // Every item in view is given this scale, so the first item has to come in at its full size.
  itemStartScale = fresh.front()->transform()->localScale();
  for (auto* item : fresh) Add(item);
  currentIndex = Count() - 1;
  if (pagination) pagination->Setup();
  const int centre = CentreIndex();
  setupDone = true;
  if (carouselOptions.AutoShowScroll) {
    const int n = static_cast<int>(fresh.size());
    ScrollFromToPos(centre + n - 1, centre, static_cast<float>(n - 1),
                    carouselOptions.AutoScrollWaitTime);
  } else {
    // A scroll cut short by Clear leaves this flag set, which would hide the coming move from the
    // owner.
    disableStartEndCallbacks = false;
    SetIndex(centre, true);
  }
}

void Carousel::Add(engine::GameObject* item) {
  if (!item) return;
  item->transform()->SetParent(transform(), false);
  items.emplace_back(item);
  itemInterfaces.push_back(item->GetComponent<ICarouselItem>());
  moveTweens.emplace_back();
}

void Carousel::Clear() {
  KillAttract();
  settledTween.Kill();
  // The tweens go first, because their callbacks hold plain pointers to the transforms destroyed
  // below.
  for (auto& t : moveTweens) t.Kill();
  for (int i = 0; i < transform()->childCount(); ++i)
    engine::Destroy(transform()->GetChild(i)->gameObject());
  items.clear();
  itemInterfaces.clear();
  moveTweens.clear();
  currentIndex = 0;
  dragOffset = 0.0f;
}

// Wraps any index, so n leads to the first item and -1 to the last. speedOffset stretches the
// time: 2 makes the move take twice as long. Setting the current index again sends no move start
// or end, but still reports the index and lays the row out.
void Carousel::SetIndex(int newIndex, bool instant, float speedOffset) {
  const int n = Count();
  if (n == 0) return;
  const int index = Modo(static_cast<float>(newIndex), n);
  const float delay = instant ? 0.0f : carouselOptions.MovementTweenSpeed * speedOffset;
  bool settleNow = false;
  if (index != currentIndex) {
    // A new move replaces a pending settle, so of several quick steps only the last reports its
    // end.
    settledTween.Kill();
    if (!disableStartEndCallbacks)
      if (auto* owner = Owner()) owner->OnMoveStart(index, currentIndex);
    const int from = currentIndex;
    // The interface pointers are plain ones, so each is used only while the Ref to its item still
    // holds.
    for (std::size_t i = 0; i < itemInterfaces.size(); ++i)
      if (itemInterfaces[i] && items[i]) itemInterfaces[i]->OnMoveStart(index, from);
    if (delay > 0.0f) {
      settledTween = engine::Tweens::DelayedCall(
          delay, [this, index] { FireMoveEnd(index); }, true, this);
    } else {
      settleNow = true;
    }
  }
  if (Count() != n) return;  // a callback refilled the carousel
  // Changed after the start callbacks, so a listener that reads CurrentIndex there still sees the
  // old item.
  currentIndex = index;
  engine::GameObject* item = items[static_cast<std::size_t>(index)].get();
  if (auto* owner = Owner()) owner->OnCarouselIndexChange(index, item);
  if (pagination) pagination->OnCarouselIndexChange(index, item);
  if (Count() != n) return;
  const int selected = Modo(static_cast<float>(currentIndex), n);
  for (std::size_t i = 0; i < itemInterfaces.size(); ++i) {
    if (!itemInterfaces[i] || !items[i]) continue;
    if (static_cast<int>(i) == selected) {
      itemInterfaces[i]->OnSelected();
    } else {
      itemInterfaces[i]->OnDeselected();
    }
  }
  UpdatePosition(0.0f, instant, speedOffset);
  // Settling without delay is reported once the new index and layout are in place.
  if (settleNow) FireMoveEnd(index);
}

void Carousel::FireMoveEnd(int index) {
  if (!disableStartEndCallbacks)
    if (auto* owner = Owner()) owner->OnMoveEnd(index);
  for (std::size_t i = 0; i < itemInterfaces.size(); ++i)
    if (itemInterfaces[i] && items[i]) itemInterfaces[i]->OnMoveEnd(index);
}

void Carousel::UpdatePosition(float offsetX, bool instant, float speedOffset) {
  const int n = Count();
  const float s = ShortRowShift();
  const float spacing = carouselOptions.ItemSpacing;
  const float moveSeconds = carouselOptions.MovementTweenSpeed * speedOffset;
  const float across = Across();
  const float scaleSeconds = carouselOptions.ScaleTweenSpeed * speedOffset;
  for (int slot = 0; slot < n; ++slot) {
    const float a = SlotOffset(slot);
    const auto idx = static_cast<std::size_t>(ItemInSlot(slot));
    engine::GameObject* go = items[idx].get();
    if (!go) continue;
    engine::Transform* t = go->transform();
    const glm::vec3 target(across * (a + s) * spacing + offsetX,
                           std::fabs(a * carouselOptions.VerticalOffset), t->localPosition().z);
    moveTweens[idx].Kill();
    const bool animate = !instant && moveSeconds > 0.0f;
    // An item that wraps round goes on the way the row moves and never flies back across the
    // others: out beyond the row's end to take its place at the other end there, or, bound
    // for a slot in view, in from beyond the far end.
    glm::vec3 via = target;
    if (animate && carouselOptions.Loops && n > 1) {
      const float period = static_cast<float>(n) * spacing;
      const float dx = t->localPosition().x - target.x;
      // With 5 items at spacing 280 the period is 1400. On a step forward the item at -560 is due
      // at 560, so dx is -1120 and wrap is -1400. With 5 visible it jumps to 840 and glides in to
      // 560; with 3 visible it glides out to -840 and is put at 560 on completion.
      const float wrap = dx > period * 0.5f ? period : dx < -period * 0.5f ? -period : 0.0f;
      if (wrap != 0.0f && InView(a)) {
        glm::vec3 from = t->localPosition();
        from.x -= wrap;
        t->SetLocalPosition(from);
      } else {
        via.x += wrap;
      }
    }
    // An item gliding into or out of view grows or shrinks with its place, not with the
    // clock: it is gone by the time it reaches the arrows, so nothing shows beyond them.
    const float fromSlot =
        spacing > 0.0f ? across * (t->localPosition().x - offsetX) / spacing - s : a;
    // fromSlot undoes the target formula to find the slot the item is at now, after any jump
    // above: 840 at spacing 280 is slot 3, out of view with 5 visible, so the item is crossing.
    const bool crossing =
        animate && carouselOptions.AnimateScale && !(InView(fromSlot) && InView(a));
    const glm::vec3 endScale = InView(a) ? itemStartScale : glm::vec3(0.0f);
    // A scale tween left from an earlier step would fight the scale that this move sets as it
    // runs.
    if (crossing) engine::Tweens::Kill(t);
    if (!animate) {
      t->SetLocalPosition(target);
    } else {
      moveTweens[idx] = engine::Tweens::LocalMove(t, via, moveSeconds).SetUnscaled();
      if (crossing) {
        const float half = static_cast<float>(carouselOptions.VisibleItems / 2);
        const glm::vec3 full = itemStartScale;
        moveTweens[idx].OnUpdate([t, full, half, offsetX, s, spacing, across] {
          const float slotNow = across * (t->localPosition().x - offsetX) / spacing - s;
          // With 5 visible, half is 2: up to slot 2 the item has its full size, at 2.25 half of
          // it, and from 2.5 on none.
          const float cover =
              std::clamp((half + kFadeSlots - std::fabs(slotNow)) / kFadeSlots, 0.0f, 1.0f);
          t->SetLocalScale(full * cover);
        });
      }
      // A wrapped item ends its glide beyond the wrong end of the row, so it still has to be put
      // in its real place.
      if (crossing || via.x != target.x)
        moveTweens[idx].OnComplete([t, target, endScale, crossing] {
          t->SetLocalPosition(target);
          if (crossing) t->SetLocalScale(endScale);
        });
    }
    if (carouselOptions.AnimateScale && !crossing) {
      if (!animate || scaleSeconds <= 0.0f) {
        engine::Tweens::Kill(t);
        t->SetLocalScale(endScale);
      } else {
        engine::Tweens::Scale(t, endScale, scaleSeconds).SetUnscaled();
      }
    }
  }
  RefreshArrows();
}

void Carousel::RefreshArrows() {
  const int n = Count();
  const bool enough = n >= carouselOptions.minItemsToShowArrows;
  bool showPrevious = enough;
  bool showNext = enough;
  if (!carouselOptions.Loops) {
    // On the first item the back arrow goes: previousButton when reading left to right, nextButton
    // when reading right to left.
    showPrevious = enough && currentIndex != 0;
    showNext = enough && currentIndex != n - 1;
  }
  const bool rtl = Across() < 0.0f;
  if (previousButton)
    previousButton->gameObject()->SetActive(buttonsShown && (rtl ? showNext : showPrevious));
  if (nextButton)
    nextButton->gameObject()->SetActive(buttonsShown && (rtl ? showPrevious : showNext));
}

void Carousel::Next() {
  IdleTimer::Reset();
  const int n = Count();
  if (n == 0) return;
  // SetIndex would wrap to the first item, so a row that does not loop has to stop here.
  if (!carouselOptions.Loops && currentIndex >= n - 1) return;
  SetIndex(currentIndex + 1);
}

void Carousel::Previous() {
  IdleTimer::Reset();
  const int n = Count();
  if (n == 0) return;
  if (!carouselOptions.Loops && currentIndex <= 0) return;
  SetIndex(currentIndex - 1);
}

void Carousel::ShowScroll(int scrollStartIndex, float speed, float startWait) {
  const int centre = CentreIndex();
  ScrollFromToPos(centre + scrollStartIndex, centre, speed, startWait);
}

void Carousel::KillAttract() {
  for (auto& t : attractTweens) t.Kill();
  attractTweens.clear();
}

// Jumps to start, waits, then glides to end, with arrows and touch off until the glide is over.
// KillAttract comes first so that an earlier scroll cannot switch them on in the middle of this
// one.
void Carousel::ScrollFromToPos(int start, int end, float speed, float startWait) {
  KillAttract();
  UnbindButtons();
  disableStartEndCallbacks = true;
  SetIndex(start, true);
  attractTweens.push_back(engine::Tweens::DelayedCall(
      startWait,
      [this, end, speed] {
        SetIndex(end, false, speed);
        // The flag drops 0.1 s into the glide, so the owner misses the start but hears the end of
        // a longer one: with speed 2 and 0.25 s a step, that comes at 0.5 s.
        attractTweens.push_back(engine::Tweens::DelayedCall(
            0.1f, [this] { disableStartEndCallbacks = false; }, true, this));
        attractTweens.push_back(engine::Tweens::DelayedCall(
            carouselOptions.MovementTweenSpeed * speed, [this] { BindButtons(); }, true, this));
      },
      true, this));
}

void Carousel::BindButtons() {
  // The left arrow steps back, or forward when the row reads right to left.
  if (previousButton) previousButton->onClick.Add(this, &Carousel::OnLeftArrow);
  if (nextButton) nextButton->onClick.Add(this, &Carousel::OnRightArrow);
  respondToTouch = true;
}

void Carousel::UnbindButtons() {
  if (previousButton) previousButton->onClick.Remove(this, &Carousel::OnLeftArrow);
  if (nextButton) nextButton->onClick.Remove(this, &Carousel::OnRightArrow);
  respondToTouch = false;
  // A press the carousel did not see begin must not be read as a drag when it binds again.
  pressed = false;
}

void Carousel::ShowButtons() {
  buttonsShown = true;
  RefreshArrows();
}

void Carousel::HideButtons() {
  // Later layouts call RefreshArrows, which would bring the arrows back without this flag.
  buttonsShown = false;
  if (previousButton) previousButton->gameObject()->SetActive(false);
  if (nextButton) nextButton->gameObject()->SetActive(false);
}

void Carousel::SetSelectedItem(engine::GameObject* item) {
  onItemSelected.Invoke(item);
}

bool Carousel::CheckAction(glm::vec2 pointer, InputPhase phase) {
  if (!respondToTouch) return false;
  switch (phase) {
    case InputPhase::Began:
      startPosition = pointer;
      currentPointerPosition = pointer;
      scrolledSinceMouseDown = false;
      // Each press starts out scrolling the row, so another drag has to call
      // SetScrollOnCarousel(false) after this point.
      scrollOnCarousel = true;
      pressTime = engine::Time::unscaledTime();
      pressed = true;
      break;
    case InputPhase::Move:
      if (!pressed) return true;
      currentPointerPosition = pointer;
      break;
    case InputPhase::End: {
      if (!pressed) return true;
      const float travelled = pointer.x - startPosition.x;
      const bool quick = engine::Time::unscaledTime() - pressTime <= flickSeconds;
      // By default a flick covers 60 to 180 pixels within 0.3 s. A press that has already stepped
      // is left out, or its release could step once more.
      const bool flick = quick && !scrolledSinceMouseDown &&
                         std::fabs(travelled) >= flickDistance &&
                         std::fabs(travelled) <= moveToScrollDist;
      startPosition = pointer;
      currentPointerPosition = pointer;
      pressed = false;
      if (flick) {
        scrolledSinceMouseDown = true;
        if (scrollOnCarousel && allowScroll) {
          if (travelled * Across() < 0.0f) {
            Next();
          } else {
            Previous();
          }
        }
      }
      break;
    }
  }
  const float scrollDist = currentPointerPosition.x - startPosition.x;
  if (std::fabs(scrollDist) > moveToScrollDist) {
    // The next step is measured from here: with the limit at 180, a drag seen at 200 steps once
    // and must pass 380 to step again. One event steps at most once, however far it jumps.
    startPosition = currentPointerPosition;
    scrolledSinceMouseDown = true;
    if (scrollOnCarousel && allowScroll) {
      if (scrollDist * Across() < 0.0f) {
        Next();
      } else {
        Previous();
      }
    }
  }
  return true;
}

void Carousel::ReadPointer() {
  if (engine::Input::touchCount() > 0) {
    const engine::Touch touch = engine::Input::GetTouch(0);
    switch (touch.phase) {
      case engine::TouchPhase::Began:
        CheckAction(touch.position, InputPhase::Began);
        break;
      case engine::TouchPhase::Moved:
        CheckAction(touch.position, InputPhase::Move);
        break;
      case engine::TouchPhase::Ended:
        CheckAction(touch.position, InputPhase::End);
        break;
      default:
        break;  // stationary or cancelled: nothing changes
    }
    return;
  }
  const glm::vec2 mouse(engine::Input::mousePosition());
  // The button can also read as held in the frames where it goes down or up, so those are tested
  // first.
  if (engine::Input::GetMouseButtonDown(0)) {
    CheckAction(mouse, InputPhase::Began);
  } else if (engine::Input::GetMouseButtonUp(0)) {
    CheckAction(mouse, InputPhase::End);
  } else if (engine::Input::GetMouseButton(0)) {
    CheckAction(mouse, InputPhase::Move);
  }
}

void Carousel::SoftScroll(float dt) {
  const int n = Count();
  if (n == 0) return;
  const bool following = pressed && scrollOnCarousel && allowScroll && respondToTouch;
  const float scrollDist = following ? currentPointerPosition.x - startPosition.x : 0.0f;
  // Eases towards a third of the drag: at 150 pixels the goal is 50, and a frame of 0.02 s covers
  // a fifth of the way, 10 from rest. The cap of 1 keeps a long frame from overshooting.
  dragOffset += (scrollDist / 3.0f - dragOffset) * std::min(1.0f, dt * 10.0f);
  const float s = ShortRowShift();
  const float across = Across();
  for (int slot = 0; slot < n; ++slot) {
    const float a = SlotOffset(slot);
    const auto idx = static_cast<std::size_t>(ItemInSlot(slot));
    engine::GameObject* go = items[idx].get();
    if (!go) continue;
    if (moveTweens[idx].IsActive()) {
      // A step is animating: the drag starts afresh from where the finger is.
      dragOffset = 0.0f;
      startPosition.x = currentPointerPosition.x;
      continue;
    }
    engine::Transform* t = go->transform();
    t->SetLocalPosition({dragOffset + across * (a + s) * carouselOptions.ItemSpacing,
                         std::fabs(a * carouselOptions.VerticalOffset), t->localPosition().z});
  }
}

void Carousel::Update() {
  if (respondToTouch) ReadPointer();
  if (carouselOptions.UseSoftScroll && setupDone) SoftScroll(engine::Time::unscaledDeltaTime());
}

}  // namespace zk
