/*
 * Gathers the sound names as compile-time constants, so that a mistyped name at a call fails to
 * build instead of failing when the sound is played.
 */
#pragma once

namespace zk {

// The workshop's sounds, played through the sound service by these names.
struct MakeSceneSoundNames {
  // Each constant's text equals its identifier; a new entry should keep to that, and its text must
  // match the name the sound is stored under. These are plain pointers, so compare them by
  // content, not with ==.
  static constexpr const char* drop_stickers = "drop_stickers";
  static constexpr const char* arm_bodies = "arm_bodies";
  static constexpr const char* arms_paint_cans = "arms_paint_cans";
  static constexpr const char* arms_parts = "arms_parts";
  static constexpr const char* arms_stickers = "arms_stickers";
  static constexpr const char* arms_wheels_1 = "arms_wheels_1";
  static constexpr const char* arms_wheels_2 = "arms_wheels_2";
  static constexpr const char* horn = "horn";
  static constexpr const char* cant_buy = "cant_buy";
  static constexpr const char* drop_accessories_heavy = "drop_accessories_heavy";
  static constexpr const char* drop_accessories_light = "drop_accessories_light";
  static constexpr const char* drop_accessories_medium = "drop_accessories_medium";
  static constexpr const char* drop_body = "drop_body";
  static constexpr const char* drop_wheels = "drop_wheels";
  static constexpr const char* select_paint = "select_paint";
  static constexpr const char* select_parts = "select_parts";
  static constexpr const char* select_stickers = "select_stickers";
  static constexpr const char* select_wheels = "select_wheels";
  static constexpr const char* till = "till";
};

}  // namespace zk
