/*
 * Fills one cup's carousel panel from its CupData and the player's statistics. Setup does all of
 * it in one pass: it stores the cup, then writes sprite, colours, difficulty label, race count,
 * wins, plays and padlock into the widgets named in Visit. The left-to-right and right-to-left
 * copies of a widget get the same content, so nothing here depends on the reading direction. Unset
 * widgets are skipped one by one.
 */
#include "game/results/CupPanel.h"

#include <algorithm>
#include <string>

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
#include "game/results/CupData.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(CupPanel);

void CupPanel::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "playerData", playerData);
  engine::Field(v, "gameConfigData", gameConfigData);
  engine::Field(v, "transitoryLevelData", transitoryLevelData);
  // This override replaces the base's Visit, so the base's own fields are reached only through
  // this call.
  SwellingCarouselItem::Visit(v);
  engine::Field(v, "raceCountSprites", raceCountSprites);
  engine::Field(v, "difficultyText", difficultyText);
  engine::Field(v, "raceCountSprite", raceCountSprite);
  engine::Field(v, "winsText", winsText);
  engine::Field(v, "playsText", playsText);
  engine::Field(v, "difficultyTextRTL", difficultyTextRTL);
  engine::Field(v, "raceCountSpriteRTL", raceCountSpriteRTL);
  engine::Field(v, "winsTextRTL", winsTextRTL);
  engine::Field(v, "playsTextRTL", playsTextRTL);
  engine::Field(v, "cupImage", cupImage);
  engine::Field(v, "outline", outline);
  engine::Field(v, "panel1", panel1);
  engine::Field(v, "panel2", panel2);
  engine::Field(v, "lockIcon", lockIcon);
}

namespace {
const char* DifficultyKey(CupDifficulty d) {
  switch (d) {
    case CupDifficulty::easy:
      return "easy";
    case CupDifficulty::medium:
      return "medium";
    case CupDifficulty::hard:
      return "hard";
  }
  return "easy";
}
}  // namespace

// The pointer is stored even when null, so Cup() then returns null while the widgets keep what
// they last showed.
void CupPanel::Setup(CupData* c) {
  cup = c;
  RememberScale();
  if (c == nullptr) return;
  if (cupImage != nullptr) {
    cupImage->SetSprite(c->CupSprite());
    cupImage->SetNativeSize();
  }
  if (outline != nullptr) outline->color = c->panelOutlineColour;
  // Locking changes only this panel's colour; the outline and panel2 keep the cup's own.
  if (panel1 != nullptr)
    panel1->color = c->IsLocked() ? engine::Color(0.6f, 0.6f, 0.65f, 1.0f) : c->panelColour1;
  if (panel2 != nullptr) panel2->color = c->panelColour2;
  const CupStats stats = playerData != nullptr ? playerData->Stats.GetCupStats(c) : CupStats{};
  for (TextElementLocaliser* t : {difficultyText, difficultyTextRTL})
    if (t != nullptr) t->SetNewCopyId(DifficultyKey(c->Difficulty()));
  if (!raceCountSprites.empty() && c->LevelCount() > 0) {
    // The sprites are ordered from one race upwards, so the index is the count less one, held
    // within the list: with 5 sprites, 3 races pick index 2 and 8 races pick index 4.
    const int i = std::clamp(c->LevelCount() - 1, 0, static_cast<int>(raceCountSprites.size()) - 1);
    for (engine::Image* image : {raceCountSprite, raceCountSpriteRTL})
      if (image != nullptr) image->SetSprite(raceCountSprites[static_cast<std::size_t>(i)]);
  }
  for (engine::Text* t : {winsText, winsTextRTL})
    if (t != nullptr) t->SetText(std::to_string(stats.numWins));
  for (engine::Text* t : {playsText, playsTextRTL})
    if (t != nullptr) t->SetText(std::to_string(stats.numPlays));
  if (lockIcon != nullptr) lockIcon->SetActive(c->IsLocked());
}

}  // namespace zk
