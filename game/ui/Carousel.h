#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/serial/TypeRegistry.h"
#include "engine/tween/Tween.h"
#include "game/ui/CarouselOptions.h"

namespace engine {
class Button;
class GameObject;
class RectTransform;
}  // namespace engine

namespace zk {

class ICarouselItem;
class ICarouselable;
class Pagination;

enum class InputPhase { Began = 0, Move = 1, End = 2 };

// The horizontal chooser of every menu: items side by side at a fixed spacing, one current,
// stepped with two arrows, a horizontal drag or the dots of a pagination. It tells its owner and
// each item when a move starts, when it has settled and which item is current. Everything runs
// on real time, so a carousel works while the game is paused. In a right-to-left language the row
// reads the other way: the next item comes in from the left, the left arrow and a drag to the
// right step forward.
class Carousel : public engine::Component {
 public:
  ENGINE_TYPE_NAME(Carousel)
  void Visit(engine::FieldVisitor& v) override;

  // How far beyond the last slot in view, in slots, an item gliding out has shrunk away.
  static constexpr float kFadeSlots = 0.5f;
  // Drag distance in screen pixels that steps one item.
  static constexpr float kDefaultMoveToScrollDist = 180.0f;

  CarouselOptions carouselOptions;
  engine::Ref<engine::Button> previousButton;
  engine::Ref<engine::Button> nextButton;
  bool disableStartEndCallbacks = false;
  float moveToScrollDist = kDefaultMoveToScrollDist;
  // A release this soon after the press that travelled at least flickDistance pixels without
  // having stepped yet steps once: a quick flick moves the row like a long drag does.
  float flickSeconds = 0.3f;
  float flickDistance = 60.0f;
  // Dragging may step the carousel (an owner clears it while a dialog is open).
  bool allowScroll = true;

  // Raised by SetSelectedItem with the item picked.
  engine::Event<engine::GameObject*> onItemSelected;

  // Fills the carousel (optionally after clearing it) and moves to the starting item.
  void Setup(const std::vector<engine::GameObject*>& newItems, bool clearOld = false,
             bool autoBindButtons = true);
  // Appends one item as a child; no layout.
  void Add(engine::GameObject* item);
  // Destroys every child and forgets all items.
  void Clear();
  void SetIndex(int newIndex, bool instant = false, float speedOffset = 1.0f);
  void Next();
  void Previous();
  void ShowScroll(int scrollStartIndex = 3, float speed = 1.0f, float startWait = 0.5f);
  void ScrollFromToPos(int start, int end, float speed = 2.0f, float startWait = 0.5f);
  void BindButtons();
  void UnbindButtons();
  void ShowButtons();
  void HideButtons();
  void SetSelectedItem(engine::GameObject* item);
  void SetController(ICarouselable* owner);
  void SetPagination(Pagination* dots);
  // Applies one pointer event; false (and nothing done) while the carousel ignores touches.
  bool CheckAction(glm::vec2 pointer, InputPhase phase);

  int CurrentIndex() const { return currentIndex; }
  int Count() const { return static_cast<int>(items.size()); }
  std::vector<engine::GameObject*> Items() const;
  const std::vector<ICarouselItem*>& ItemsInterfaces() const { return itemInterfaces; }
  engine::GameObject* CurrentItem() const;
  // The arrows that step forward and back as the row reads (swapped right to left).
  engine::Button* ForwardArrow() const;
  engine::Button* BackArrow() const;
  bool RespondToTouch() const { return respondToTouch; }
  bool ButtonsShown() const { return buttonsShown; }
  bool ScrolledSinceMouseDown() const { return scrolledSinceMouseDown; }
  // Lets another drag (a part picked out of the row) keep this press from scrolling.
  void SetScrollOnCarousel(bool value) { scrollOnCarousel = value; }
  float DragOffset() const { return dragOffset; }
  Pagination* GetPagination() const { return pagination; }
  // The centre slot that set-up moves to.
  int CentreIndex() const;

  // Wraps any index into [0, length): floating-point modulo, rounded half to even.
  static int Modo(float value, int length);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void UpdatePosition(float offsetX = 0.0f, bool instant = false, float speedOffset = 1.0f);
  void RefreshArrows();
  void SoftScroll(float dt);
  void FireMoveEnd(int index);
  void ReadPointer();
  ICarouselable* Owner() const;
  float CentreShift() const;    // h
  float ShortRowShift() const;  // s
  // The slot offset and item of slot i in the current layout.
  float SlotOffset(int slot) const;
  // Whether a slot offset lies among the visible items.
  bool InView(float slotOffset) const;
  int ItemInSlot(int slot) const;
  void KillAttract();
  // 1 when the row reads left to right, -1 when it reads right to left.
  float Across() const;
  void OnLeftArrow();
  void OnRightArrow();
  void HandleLanguageChanged(const std::string& code);
  void SubscribeLanguage();
  void UnsubscribeLanguage();

  engine::RectTransform* rect = nullptr;
  int currentIndex = 0;
  std::vector<engine::Ref<engine::GameObject>> items;
  std::vector<ICarouselItem*> itemInterfaces;
  std::vector<engine::Tween> moveTweens;  // per item, the running move
  ICarouselable* controller = nullptr;
  engine::Ref<engine::Object> controllerLife;
  bool controllerIsObject = false;
  engine::Ref<Pagination> pagination;
  engine::Tween settledTween;
  std::vector<engine::Tween> attractTweens;
  glm::vec3 itemStartScale{1.0f};
  glm::vec2 startPosition{0.0f};
  glm::vec2 currentPointerPosition{0.0f};
  float pressTime = 0.0f;
  bool pressed = false;
  bool scrolledSinceMouseDown = false;
  bool scrollOnCarousel = false;
  float dragOffset = 0.0f;
  bool respondToTouch = false;
  bool buttonsShown = true;
  bool setupDone = false;
};

}  // namespace zk
