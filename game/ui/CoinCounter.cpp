/*
 * Shows a coin count and keeps it current while enabled by listening to the player's data and the
 * race record. The events end in Refresh, which compares the count with the one shown and rewrites
 * the text only when they differ.
 */
#include "game/ui/CoinCounter.h"

#include <string>

#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/core/PlayerData.h"
#include "game/results/RaceInfoData.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(CoinCounter);

void CoinCounter::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "playerData", playerData);
  engine::Field(v, "raceInfo", raceInfo);
  engine::Field(v, "text", text);
  engine::Field(v, "pop", pop);
}

void CoinCounter::OnEnable() {
  if (playerData) {
    // Removing before adding keeps the handler from being registered twice.
    playerData->OnDataChange.Remove(this, &CoinCounter::HandleDataChange);
    playerData->OnDataChange.Add(this, &CoinCounter::HandleDataChange);
  }
  if (raceInfo) {
    raceInfo->OnCoinCollected.Remove(this, &CoinCounter::HandleDataChange);
    raceInfo->OnRaceStart.Remove(this, &CoinCounter::HandleDataChange);
    raceInfo->OnCoinCollected.Add(this, &CoinCounter::HandleDataChange);
    raceInfo->OnRaceStart.Add(this, &CoinCounter::HandleDataChange);
  }
  // Makes Refresh write the text in any case; being negative, it also keeps this first number from
  // popping.
  shown = -1;
  Refresh();
}

void CoinCounter::OnDisable() {
  if (playerData) playerData->OnDataChange.Remove(this, &CoinCounter::HandleDataChange);
  if (raceInfo) {
    raceInfo->OnCoinCollected.Remove(this, &CoinCounter::HandleDataChange);
    raceInfo->OnRaceStart.Remove(this, &CoinCounter::HandleDataChange);
  }
}

void CoinCounter::HandleDataChange() {
  Refresh();
}

void CoinCounter::Refresh() {
  const int coins = raceInfo ? raceInfo->CoinsCollected() : playerData ? playerData->NumCoins() : 0;
  if (coins == shown) return;
  const bool changed = shown >= 0;
  shown = coins;
  if (text) text->SetText(std::to_string(coins));
  if (!changed) return;
  engine::Transform* target = pop ? pop : transform();
  popTween.Kill();
  // A pop cut short leaves the target at an in-between size, so it goes back to 1 before the next
  // one starts from 1.25.
  target->SetLocalScale(glm::vec3(1.0f));
  popTween = engine::Tweens::Scale(target, 1.0f, 0.6f).From(1.25f);
  popTween.SetEase(engine::Ease::OutElastic).SetUnscaled();
}

}  // namespace zk
