/*
 * Shows the world picture of a cup level and changes it behind a shrinking and regrowing cog.
 * Awake normally shows the previous level, so that ShowNext has a change to reveal, and both take
 * their levels from the shared standings. cogTween holds whichever half of the movement is
 * running, so one Kill stops either.
 */
#include "game/results/CupLevelPreview.h"

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/results/CupData.h"
#include "game/results/CupStandings.h"
#include "game/results/LevelData.h"
#include "game/results/WorldData.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(CupLevelPreview);

void CupLevelPreview::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "cupStandings", cupStandings);
  engine::Field(v, "levelCog", levelCog);
  engine::Field(v, "levelPreview", levelPreview);
}

namespace {
// Null when the level or its world is missing; callers then keep the picture already set.
engine::Sprite* WorldPicture(const LevelData* level) {
  return level != nullptr && level->world != nullptr ? level->world->WorldSelectImage : nullptr;
}
}  // namespace

void CupLevelPreview::Awake() {
  if (cupStandings == nullptr || cupStandings->CurrLevel() == nullptr || levelPreview == nullptr)
    return;
  const int index = cupStandings->CurrLevelIndex();
  const bool past = cupStandings->Cup() != nullptr && index >= cupStandings->Cup()->LevelCount();
  // With four levels, index 0 has no previous level and shows the current one, index 2 shows the
  // previous one, and index 4 is past the end and shows the current one.
  const LevelData* level =
      index <= 0 || past ? cupStandings->CurrLevel() : cupStandings->PrevLevel();
  if (engine::Sprite* s = WorldPicture(level)) levelPreview->SetSprite(s);
}

void CupLevelPreview::OnDestroy() {
  cogTween.Kill();
}

void CupLevelPreview::ShowNext() {
  if (cupStandings == nullptr || cupStandings->CurrLevelIndex() <= 0) return;
  // Stops an earlier run so that two tweens do not fight over the cog's scale.
  cogTween.Kill();
  engine::Transform* cog = levelCog != nullptr ? levelCog->transform() : nullptr;
  // Without a cog to animate, the picture changes at once.
  if (cog == nullptr) {
    if (levelPreview != nullptr)
      if (engine::Sprite* s = WorldPicture(cupStandings->CurrLevel())) levelPreview->SetSprite(s);
    return;
  }
  engine::Ref<CupLevelPreview> self(this);
  cogTween = engine::Tweens::Scale(cog, 0.7f, 0.3f)
                 .SetEase(engine::Ease::OutQuad)
                 .SetUnscaled()
                 .SetTarget(gameObject())
                 .OnComplete([self, cog] {
                   if (!self) return;
                   if (self->levelPreview != nullptr)
                     if (engine::Sprite* s = WorldPicture(self->cupStandings->CurrLevel()))
                       self->levelPreview->SetSprite(s);
                   // Storing the second half here lets OnDestroy or another ShowNext stop it too.
                   self->cogTween = engine::Tweens::Scale(cog, 1.0f, 1.25f)
                                        .SetEase(engine::Ease::OutElastic)
                                        .SetUnscaled()
                                        .SetTarget(self->gameObject());
                 });
}

}  // namespace zk
