/*
 * Holds the layout and timing settings of a carousel and hands them by name to a field visitor, so
 * a new setting needs a line in Visit as well.
 */
#pragma once

#include "engine/serial/FieldVisitor.h"

namespace zk {

// How one carousel lays out and moves its items; set per carousel in the scene.
struct CarouselOptions {
  bool SelfInits = false;
  float ItemSpacing = 280.0f;
  float VerticalOffset = 0.0f;
  // Seconds for one step; the speedOffset passed to SetIndex multiplies it, and 0 places the items
  // at once.
  float MovementTweenSpeed = 0.25f;
  float ScaleTweenSpeed = 0.25f;
  int StartingIndexOffset = 0;
  bool Loops = false;
  // Replaced during Setup when CalculateVisibleItemsFromSize is set and the carousel has a rect
  // and a positive spacing.
  int VisibleItems = 5;
  bool CalculateVisibleItemsFromSize = false;
  bool AnimateScale = false;
  float SettleTime = 0.0f;
  bool UseSoftScroll = false;
  bool AutoShowScroll = false;
  float AutoScrollWaitTime = 0.5f;
  // An odd row with fewer items than this is also shifted by half a slot.
  int minItemsToShowArrows = 1;
  int StartIndex = 0;

  void Visit(engine::FieldVisitor& v) {
    engine::Field(v, "SelfInits", SelfInits);
    engine::Field(v, "ItemSpacing", ItemSpacing);
    engine::Field(v, "VerticalOffset", VerticalOffset);
    engine::Field(v, "MovementTweenSpeed", MovementTweenSpeed);
    engine::Field(v, "ScaleTweenSpeed", ScaleTweenSpeed);
    engine::Field(v, "StartingIndexOffset", StartingIndexOffset);
    engine::Field(v, "Loops", Loops);
    engine::Field(v, "VisibleItems", VisibleItems);
    engine::Field(v, "CalculateVisibleItemsFromSize", CalculateVisibleItemsFromSize);
    engine::Field(v, "AnimateScale", AnimateScale);
    engine::Field(v, "SettleTime", SettleTime);
    engine::Field(v, "UseSoftScroll", UseSoftScroll);
    engine::Field(v, "AutoShowScroll", AutoShowScroll);
    engine::Field(v, "AutoScrollWaitTime", AutoScrollWaitTime);
    engine::Field(v, "minItemsToShowArrows", minItemsToShowArrows);
    engine::Field(v, "StartIndex", StartIndex);
  }
};

}  // namespace zk
