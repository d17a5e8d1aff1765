/*
 * Turns loaded sprites and skeletons into a titled grid of labelled cells on a canvas.
 * CollectSections makes the cell lists, MeasureSheet gives the pixel size they need, and
 * BuildSheet creates the camera, canvas and objects, walking down the same grid arithmetic.
 * Measuring and building must get the same sections and column count, or the grid no longer fits
 * the window sized from the measurement. Skeleton cells are only set up here: they reach their
 * moment once the caller has stepped the engine for poseSeconds.
 */
#include "tools/contactsheet/ContactSheet.h"

#include <algorithm>

#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonData.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/serial/AssetDatabase.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace contactsheet {

namespace {

// In pixels. A picture fits a square of kPicture inside its cell; the rest of kCellH leaves room
// for the label below it.
constexpr float kCellW = 150, kCellH = 176, kPicture = 132, kTitleH = 44, kMargin = 12;

using engine::AssetDatabase;

template <class T>
std::vector<T*> SortedAssets() {
  // Sorting by name makes a cell's place independent of the order in which GetAll returns the
  // assets.
  auto all = AssetDatabase::GetAll<T>();
  std::sort(all.begin(), all.end(), [](T* a, T* b) { return a->name() < b->name(); });
  return all;
}

// Where an animation shows what it is for: arms up, mid-jump, mid-wave.
float TellingMoment(const engine::SkeletonData::Animation& a) {
  return a.duration * 0.4f;
}

// With both anchors and the pivot at zero, the position is the offset from the parent's
// bottom-left corner and the size delta is the full size.
engine::RectTransform* Place(const char* name, engine::Transform* parent, glm::vec2 bottomLeft,
                             glm::vec2 size) {
  auto* go = engine::GameObject::Create(name, parent);
  auto* rt = engine::RectTransform::Ensure(go);
  rt->SetAnchorMin({0, 0});
  rt->SetAnchorMax({0, 0});
  rt->SetPivot({0, 0});
  rt->SetAnchoredPosition(bottomLeft);
  rt->SetSizeDelta(size);
  return rt;
}

void Label(engine::Transform* parent, glm::vec2 bottomLeft, glm::vec2 size, const std::string& s,
           float fontSize, engine::Color colour) {
  auto* rt = Place("Label", parent, bottomLeft, size);
  auto* text = rt->gameObject()->AddComponent<engine::Text>();
  text->SetText(s);
  text->fontSize = fontSize;
  text->color = colour;
  text->enableWordWrapping = true;
  text->alignment = engine::TextAlignmentOptions::Center;
}

// A pale tile behind each picture, so white art and its edges show.
void Tile(engine::Transform* parent, glm::vec2 bottomLeft, engine::Color colour) {
  // Six pixels less than the cell, and placed 3 in by BuildSheet, so neighbouring tiles stand 6
  // apart.
  auto* rt = Place("Tile", parent, bottomLeft, {kCellW - 6, kCellH - 6});
  rt->gameObject()->AddComponent<engine::Image>()->color = colour;
}

bool PlaceSprite(engine::Transform* parent, const Cell& cell, glm::vec2 origin) {
  auto* sprite = AssetDatabase::Get<engine::Sprite>(cell.sprite);
  if (!sprite || !sprite->texture()) return false;
  const glm::vec2 px = {static_cast<float>(sprite->rect().width),
                        static_cast<float>(sprite->rect().height)};
  // Large sprites shrink and small ones keep their own size: 264x66 gives min(0.5, 2) and becomes
  // 132x33, while 40x40 gives 3.3, capped to 1.
  const float fit = std::min(kPicture / px.x, kPicture / px.y);
  const glm::vec2 size = px * std::min(fit, 1.0f);
  const glm::vec2 at = origin + glm::vec2((kCellW - size.x) / 2, 36 + (kPicture - size.y) / 2);
  auto* image = Place("Sprite", parent, at, size)->gameObject()->AddComponent<engine::Image>();
  image->SetSprite(sprite);
  image->preserveAspect = true;
  return true;
}

// Sets the playback speed so that poseSeconds of stepping ends at cell.time: for 0.8 s into the
// animation and 0.2 s of stepping the scale is 4. A cell time of 0 gives scale 0 and holds the
// first frame.
bool PlaceSkeleton(engine::Transform* parent, const Cell& cell, glm::vec2 origin,
                   float poseSeconds) {
  auto* data = AssetDatabase::Get<engine::SkeletonData>(cell.skeleton);
  if (!data) return false;
  // Not capped at 1 as for sprites, so a small skeleton is enlarged to fill the picture.
  const float fit = std::min(kPicture / data->size.x, kPicture / data->size.y);
  auto* rt = Place("Skeleton", parent, origin + glm::vec2(kCellW / 2, 40), data->size);
  // The pivot moves to the bottom centre, the point Place was given, so scaling keeps the figure
  // centred and standing on the same line.
  rt->SetPivot({0.5f, 0});
  rt->SetLocalScale({fit, fit, 1});
  auto* graphic = rt->gameObject()->AddComponent<engine::SkeletonGraphic>();
  graphic->SetSkeletonDataAsset(data);
  graphic->Initialize(true);
  if (!graphic->valid()) return false;
  if (!cell.skin.empty() && !graphic->SetSkin(cell.skin)) return false;
  if (!graphic->animationState()->SetAnimation(0, cell.animation, false)) return false;
  // Every skeleton is stepped for the same frames; its speed brings it to its own moment.
  graphic->SetTimeScale(poseSeconds > 0 ? cell.time / poseSeconds : 0.0f);
  return true;
}

}  // namespace

std::vector<Section> CollectSections(const std::string& only) {
  std::vector<Section> sections;
  Section sprites{"Sprites", {}};
  for (auto* s : SortedAssets<engine::Sprite>()) sprites.cells.push_back({s->name(), s->name()});
  sections.push_back(std::move(sprites));

  Section poses{"Characters and tools", {}};
  Section skins{"Race skins", {}};
  for (auto* d : SortedAssets<engine::SkeletonData>()) {
    for (const auto& a : d->animations)
      poses.cells.push_back(
          {d->name() + "\n" + a.name, "", d->name(), "", a.name, TellingMoment(a)});
    // A skin cell borrows the first animation, and front() on an empty list would be undefined.
    if (d->animations.empty()) continue;
    for (const auto& skin : d->skins)
      if (skin.name != "default")
        skins.cells.push_back({d->name() + "\n" + skin.name, "", d->name(), skin.name,
                               d->animations.front().name, 0});
  }
  sections.push_back(std::move(poses));
  sections.push_back(std::move(skins));
  // An empty `only` is found at position 0 of any label, so it keeps every cell.
  for (auto& s : sections)
    std::erase_if(s.cells, [&](const Cell& c) { return c.label.find(only) == std::string::npos; });
  // Runs after the filter, so a section left without cells takes no title space.
  std::erase_if(sections, [](const Section& s) { return s.cells.empty(); });
  return sections;
}

// `columns` must be at least 1, as it divides. Fifteen cells in 14 columns need (15 + 13) / 14 = 2
// rows, so that section alone gives 12 + 44 + 352 + 12 = 420 high and 24 + 2100 = 2124 wide.
Layout MeasureSheet(const std::vector<Section>& sections, int columns) {
  float h = kMargin;
  for (const auto& s : sections) {
    const int rows = (static_cast<int>(s.cells.size()) + columns - 1) / columns;
    h += kTitleH + rows * kCellH + kMargin;
  }
  return {static_cast<int>(kMargin * 2 + columns * kCellW), static_cast<int>(h)};
}

void BuildSheet(const std::vector<Section>& sections, int columns, float poseSeconds,
                std::vector<std::string>& problems) {
  const Layout size = MeasureSheet(sections, columns);
  auto* camGo = engine::GameObject::Create("Camera");
  auto* cam = camGo->AddComponent<engine::Camera>();
  cam->backgroundColor = {0.93f, 0.95f, 0.98f, 1};
  auto* canvasGo = engine::GameObject::Create("Sheet");
  auto* canvas = canvasGo->AddComponent<engine::Canvas>();
  canvas->UpdateRoot();
  engine::Transform* root = canvas->transform();

  const engine::Color ink{0.17f, 0.16f, 0.3f, 1};
  // Y grows upwards, so `top` starts under the upper margin and falls. In a 420-high sheet with
  // one section of two rows it goes from 408 to 364 below the title, and the rows' origins are 188
  // and 12, the last resting on the bottom margin.
  float top = static_cast<float>(size.height) - kMargin;
  for (const auto& section : sections) {
    top -= kTitleH;
    Label(root, {kMargin, top}, {columns * kCellW, kTitleH}, section.title, 30, ink);
    for (std::size_t i = 0; i < section.cells.size(); ++i) {
      const Cell& cell = section.cells[i];
      const int col = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
      const glm::vec2 origin = {kMargin + col * kCellW, top - (row + 1) * kCellH};
      Tile(root, origin + glm::vec2(3, 3), {1, 1, 1, 1});
      const bool ok = cell.sprite.empty() ? PlaceSkeleton(root, cell, origin, poseSeconds)
                                          : PlaceSprite(root, cell, origin);
      // A failed cell keeps its tile and gets a red label, so the gap shows on the sheet as well
      // as in `problems`.
      if (!ok) problems.push_back(cell.label);
      Label(root, origin + glm::vec2(4, 4), {kCellW - 8, 34}, cell.label, 13,
            ok ? ink : engine::Color{0.9f, 0.1f, 0.1f, 1});
    }
    const int rows = (static_cast<int>(section.cells.size()) + columns - 1) / columns;
    top -= rows * kCellH + kMargin;
  }
}

}  // namespace contactsheet
