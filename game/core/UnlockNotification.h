/*
 * Pairs the kind of an unlock with the sprite to show for it. The sprite is a plain pointer that
 * is not owned here, and equality compares the pointers, not the pictures.
 */
#pragma once

namespace engine {
class Sprite;
}

namespace zk {

enum class UnlockNotificationType { Vehicle = 0, World = 1, Cup = 2 };

// An unlock waiting to be shown by the unlock screen.
class UnlockNotification {
 public:
  UnlockNotification() = default;
  UnlockNotification(UnlockNotificationType type_, engine::Sprite* unlockSprite_)
      : type(type_), unlockSprite(unlockSprite_) {}

  UnlockNotificationType Type() const { return type; }
  engine::Sprite* UnlockSprite() const { return unlockSprite; }

  UnlockNotificationType type = UnlockNotificationType::Vehicle;
  engine::Sprite* unlockSprite = nullptr;

  bool operator==(const UnlockNotification&) const = default;
};

}  // namespace zk
