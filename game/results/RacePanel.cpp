/*
 * Fills one level's panel from the player's stored stats and colours it from a theme. Setup does
 * all the work in one pass and can be called again for another level. Widgets that are not
 * assigned are skipped, so a panel may have only some of them.
 */
#include "game/results/RacePanel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameConfigData.h"
#include "game/core/PlayerData.h"
#include "game/core/TransitoryLevelData.h"
#include "game/localisation/TextElementLocaliser.h"
#include "game/results/LevelData.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(RacePanel);

void RacePanel::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "transitoryLevelData", transitoryLevelData);
  engine::Field(v, "playerData", playerData);
  SwellingCarouselItem::Visit(v);
  engine::Field(v, "raceTitle", raceTitle);
  engine::Field(v, "starImage", starImage);
  engine::Field(v, "starSprites", starSprites);
  engine::Field(v, "positionText", positionText);
  engine::Field(v, "timeText", timeText);
  engine::Field(v, "coinText", coinText);
  engine::Field(v, "outline", outline);
  engine::Field(v, "panel1", panel1);
  engine::Field(v, "panel2", panel2);
  engine::Field(v, "titleBox", titleBox);
  engine::Field(v, "positionBox", positionBox);
  engine::Field(v, "timeBox", timeBox);
  engine::Field(v, "coinBox", coinBox);
  engine::Field(v, "lockIcon", lockIcon);
}

std::string RacePanel::FormatTime(float seconds) {
  // Widened to double before rounding to the nearest whole number, then cast so that no decimals
  // are printed.
  return std::to_string(static_cast<long long>(std::nearbyint(static_cast<double>(seconds))));
}

void RacePanel::Setup(LevelData* level, const RacePanelTheme& theme) {
  // Stored even when null, so Track() reports what the last call was given.
  track = level;
  RememberScale();
  auto tint = [](engine::Image* image, const engine::Color& c) {
    if (image != nullptr) image->color = c;
  };
  tint(outline, theme.panelOutlineColour);
  tint(panel1, theme.panelColour1);
  tint(panel2, theme.panelColour2);
  for (engine::Image* box : {titleBox, positionBox, timeBox, coinBox})
    tint(box, theme.panelColour3);
  // Without a level the panel keeps its new colours, but its texts, stars and padlock stay as they
  // were.
  if (level == nullptr) return;
  const LevelStats stats =
      playerData != nullptr ? playerData->Stats.GetLevelStats(level) : LevelStats{};
  if (raceTitle != nullptr) raceTitle->SetNewCopyId(level->LevelName());
  if (starImage != nullptr && !starSprites.empty()) {
    // Keeps the index inside the sprite list: with four sprites, a count of 5 picks index 3 and a
    // negative count picks 0. The empty check above is needed because the upper bound would
    // otherwise be -1.
    const int i = std::clamp(stats.starCount, 0, static_cast<int>(starSprites.size()) - 1);
    starImage->SetSprite(starSprites[static_cast<std::size_t>(i)]);
  }
  if (positionText != nullptr) positionText->SetText("#" + std::to_string(stats.highestPosition));
  if (timeText != nullptr) timeText->SetText(FormatTime(stats.fastestTime));
  if (coinText != nullptr) coinText->SetText(std::to_string(stats.coinsCollected));
  if (lockIcon != nullptr) lockIcon->SetActive(level->IsLocked());
  // Has to follow the theme tint above, which would otherwise paint over the grey.
  if (level->IsLocked() && panel1 != nullptr)
    panel1->color = engine::Color(0.6f, 0.6f, 0.65f, 1.0f);
}

}  // namespace zk
