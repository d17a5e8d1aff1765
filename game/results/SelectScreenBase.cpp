/*
 * Connects a carousel of entries to one play button. Start asks the derived screen for its panels,
 * sets up the carousel and hooks the click; after that the carousel's callbacks hide the button,
 * refresh its state and bring it back. The marker justUnlocked holds the index of an entry still
 * to be greeted and is reset to -1 before its unlock animation plays, so the greeting runs once.
 */
#include "game/results/SelectScreenBase.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "game/ui/Carousel.h"

namespace zk {

void SelectScreenBase::Start() {
  if (!carousel) return;
  engine::Button* button =
      playBtnGO != nullptr ? playBtnGO->GetComponent<engine::Button>() : nullptr;
  playButton.Init(button, playSprite, lockSprite, ButtonSizes(), gameObject());
  Entries entries = MakeEntries();
  panels = entries.panels;
  justUnlocked = entries.justUnlocked;
  // With no entries the carousel is never set up and the click is never hooked.
  if (panels.empty()) return;
  if (UsesStartingEntry()) {
    attract = entries.start < 0;
    // The start is added to the offset already in the options: offset 0 and start 3 give 3. A
    // start of -1 adds 0 and turns on the attract scroll instead.
    carousel->carouselOptions.StartingIndexOffset += entries.start < 0 ? 0 : entries.start;
    carousel->carouselOptions.AutoShowScroll = attract;
  }
  // Hidden until the carousel settles; a screen starting on an entry shows it at once.
  playButton.SetScale(UsesStartingEntry() && !attract ? ButtonSizes().rest : 0.0f);
  // The controller and the options are in place before Setup, so they already apply to anything
  // Setup does.
  carousel->SetController(this);
  carousel->Setup(panels);
  UpdatePlayButtonState();
  if (button != nullptr) button->onClick.Add(this, &SelectScreenBase::Clicked);
}

void SelectScreenBase::OnDestroy() {
  playButton.Kill();
  indexTween.Kill();
  if (engine::Button* b = playButton.Button()) b->onClick.Remove(this, &SelectScreenBase::Clicked);
}

int SelectScreenBase::CurrentIndex() const {
  return carousel ? carousel->CurrentIndex() : -1;
}

void SelectScreenBase::UpdatePlayButtonState() {
  const int i = CurrentIndex();
  // A running unlock owns the picture and clickability until its completion, so a refresh is
  // skipped meanwhile. An index of -1, from a missing carousel, stops here too.
  if (i < 0 || i >= EntryCount() || playButton.Unlocking()) return;
  playButton.SetState(EntryLocked(i), i == justUnlocked);
}

void SelectScreenBase::OnMoveStart(int, int) {
  indexTween.Kill();
  playButton.MoveStart();
}

void SelectScreenBase::OnMoveEnd(int index) {
  attract = false;
  // Runs before the marker is cleared, so a newly unlocked entry still shows its lock when the
  // greeting begins.
  UpdatePlayButtonState();
  if (index == justUnlocked) {
    justUnlocked = -1;
    playButton.PlayUnlock();
  } else {
    playButton.Grow();
  }
}

void SelectScreenBase::OnCarouselIndexChange(int index, engine::GameObject*) {
  if (!UsesStartingEntry() || attract || index != justUnlocked) return;
  // Resting on the new entry from the start: greet it once the screen has settled.
  indexTween.Kill();
  engine::Ref<SelectScreenBase> self(this);
  indexTween = engine::Tweens::DelayedCall(
      0.25f,
      [self, index] {
        // A quarter of a second has passed: the screen may be gone, the entry already greeted, or
        // the carousel resting elsewhere.
        if (!self || self->justUnlocked != index || self->CurrentIndex() != index) return;
        self->justUnlocked = -1;
        self->playButton.PlayUnlock();
      },
      true, gameObject());
}

void SelectScreenBase::Clicked() {
  Play();
}

void SelectScreenBase::Play() {
  const int i = CurrentIndex();
  // An entry waiting for its greeting, or in the middle of it, cannot be played even though its
  // own lock is open.
  if (i < 0 || i >= EntryCount() || EntryLocked(i) || i == justUnlocked || playButton.Unlocking())
    return;
  // Playing one entry also drops a greeting still pending on another.
  justUnlocked = -1;
  PlayEntry(i);
}

}  // namespace zk
