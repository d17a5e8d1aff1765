#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "game/results/SelectPlayButton.h"
#include "game/ui/ICarouselable.h"

namespace engine {
class GameObject;
class Sprite;
}  // namespace engine

namespace zk {

class Carousel;
class TransitoryLevelData;

// What the world, level and cup screens share: one panel per entry in a carousel, the play
// button's lock and play states, and the unlock animation for the entry unlocked since the last
// visit (played once: the marker is taken from the hand-off record at set-up).
class SelectScreenBase : public engine::Component, public ICarouselable {
 public:
  engine::Ref<Carousel> carousel;
  engine::GameObject* playBtnGO = nullptr;
  engine::Sprite* playSprite = nullptr;
  engine::Sprite* lockSprite = nullptr;
  TransitoryLevelData* transitoryLevelData = nullptr;

  // The play action of the current entry; nothing for a locked one.
  void Play();
  int EntryCount() const { return static_cast<int>(panels.size()); }
  int CurrentIndex() const;
  bool HasJustUnlocked() const { return justUnlocked >= 0; }
  const SelectPlayButton& PlayButton() const { return playButton; }

  void OnMoveStart(int targetIndex, int currentIndex) override;
  void OnMoveEnd(int currentIndex) override;
  void OnCarouselIndexChange(int index, engine::GameObject* item) override;

 protected:
  void Start() override;
  void OnDestroy() override;

  // Per screen: makes the panels (children of the carousel) and says which was just unlocked
  // (-1: none) and which to start on (-1: none, and the attract scroll plays).
  struct Entries {
    std::vector<engine::GameObject*> panels;
    int justUnlocked = -1;
    int start = -1;
  };
  virtual Entries MakeEntries() = 0;
  virtual bool EntryLocked(int index) const = 0;
  virtual void PlayEntry(int index) = 0;
  virtual SelectPlayButton::Sizes ButtonSizes() const = 0;
  // The world screen leaves its start to the carousel's own options.
  virtual bool UsesStartingEntry() const { return true; }

 private:
  void UpdatePlayButtonState();
  void Clicked();

  SelectPlayButton playButton;
  std::vector<engine::GameObject*> panels;
  int justUnlocked = -1;
  bool attract = false;
  engine::Tween indexTween;
};

}  // namespace zk
