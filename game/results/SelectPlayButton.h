#pragma once

#include <functional>

#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class Button;
class Image;
class Object;
class Sprite;
}  // namespace engine

namespace zk {

// The play button shared by the world, level and cup screens: the play or lock picture for the
// current entry, hiding while the carousel moves, growing back when it rests, and the unlock
// animation that greets an entry unlocked since the last visit.
class SelectPlayButton {
 public:
  struct Sizes {
    float rest = 1.0f;           // resting scale
    float unlockScale = 1.5f;    // the unlock animation's peak
    float unlockSeconds = 1.0f;  // growth to the peak
    float unlockDelay = 0.3f;    // before the growth starts
  };

  void Init(engine::Button* button, engine::Sprite* play, engine::Sprite* lock, Sizes sizes,
            const engine::Object* owner);
  // Locked and just-unlocked entries show the lock and cannot be pressed.
  void SetState(bool locked, bool justUnlocked);
  void MoveStart();
  // The grow from 0.8 x the resting size in 1 s.
  void Grow();
  void SetScale(float scale);
  // Grows, plays "unlock" and "trophy", then settles back showing play and clickable.
  void PlayUnlock();
  bool Clickable() const;
  bool Unlocking() const { return unlocking; }
  void Kill();
  engine::Button* Button() const { return button.get(); }

 private:
  engine::Ref<engine::Button> button;
  engine::Image* image = nullptr;
  engine::Sprite* playSprite = nullptr;
  engine::Sprite* lockSprite = nullptr;
  Sizes sizes;
  const engine::Object* owner = nullptr;
  engine::Tween tween;
  engine::Tween tweenBack;
  bool unlocking = false;
};

}  // namespace zk
