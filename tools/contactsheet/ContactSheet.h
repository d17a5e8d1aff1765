#pragma once

#include <string>
#include <vector>

namespace contactsheet {

// One cell of the sheet: a sprite, or a skeleton in one skin at one moment of one animation.
struct Cell {
  std::string label;
  std::string sprite;    // a Sprite asset; empty for a skeleton cell
  std::string skeleton;  // a SkeletonData asset
  std::string skin;      // empty: the default
  std::string animation;
  float time = 0;  // seconds into the animation
};

struct Section {
  std::string title;
  std::vector<Cell> cells;
};

// Every sprite, then every skeleton: each animation at a telling moment in the default skin, and
// each further skin in its first animation; with `only`, the cells whose label contains it. Needs
// a running engine with the assets loaded.
std::vector<Section> CollectSections(const std::string& only = {});

// Lays the sections out on an overlay canvas, `columns` cells a row; returns the sheet's size in
// pixels. Cells whose sprite or skeleton does not resolve are listed in `problems`.
struct Layout {
  int width = 0;
  int height = 0;
};
Layout MeasureSheet(const std::vector<Section>& sections, int columns);
void BuildSheet(const std::vector<Section>& sections, int columns, float poseSeconds,
                std::vector<std::string>& problems);

}  // namespace contactsheet
