/*
 * Moves a fixed set of coins between a pool, a ring around the vehicle and a scatter. FlipComplete
 * takes coins from the pool into the ring, and LateUpdate places them there each frame.
 * LandingComplete shrinks the ring to nothing, while LandingFailed hands its coins to the Scatter
 * routine. Coins return through ReturnCoin, called either by their fade-out event or at the end of
 * a scatter. The handles are weak, so the lists are pruned before they are used.
 */
#include "game/race/FlipCoinCollect.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/serial/SceneFile.h"
#include "engine/serial/Template.h"
#include "game/race/Coin.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(FlipCoinCollect);

namespace {
constexpr float kTwoPi = 6.28318530718f;

void Prune(std::vector<engine::Ref<Coin>>& list) {
  std::erase_if(list, [](const engine::Ref<Coin>& c) { return c.get() == nullptr; });
}
}  // namespace

void FlipCoinCollect::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "coinTemplate", coinTemplate);
}

void FlipCoinCollect::Start() {
  if (coinTemplate == nullptr) return;
  for (int i = 0; i < kPoolSize; ++i) {
    engine::GameObject* go = engine::Instantiate(coinTemplate);
    if (go == nullptr) break;
    Coin* coin = go->GetComponent<Coin>();
    // A template without a Coin would fail the same way each time, so filling stops at the first
    // one.
    if (coin == nullptr) {
      engine::Destroy(go);
      break;
    }
    glm::vec3 p = go->transform()->position();
    go->transform()->SetPosition({p.x, p.y, kCoinZ});
    go->SetActive(false);
    coinPool.emplace_back(coin);
  }
}

Coin* FlipCoinCollect::TakeCoin() {
  Prune(coinPool);
  if (coinPool.empty()) return nullptr;
  Coin* coin = coinPool.front().get();
  coinPool.erase(coinPool.begin());
  coin->gameObject()->SetActive(true);
  // Paired with the Remove in ReturnCoin; without that, a reused coin would gather one more
  // subscription each time it is taken.
  coin->OnFadeOutComplete.Add(this, &FlipCoinCollect::ReturnCoin);
  coin->SetAlpha(1.0f);
  return coin;
}

void FlipCoinCollect::ReturnCoin(engine::GameObject* coinObject) {
  if (coinObject == nullptr) return;
  Coin* coin = coinObject->GetComponent<Coin>();
  if (coin == nullptr) return;
  // A coin already in the pool is not added again, as a double entry could be handed out twice.
  const bool pooled = std::any_of(coinPool.begin(), coinPool.end(),
                                  [coin](const engine::Ref<Coin>& c) { return c.get() == coin; });
  if (!pooled) coinPool.emplace_back(coin);
  coin->OnFadeOutComplete.Remove(this, &FlipCoinCollect::ReturnCoin);
  coin->reset();
  coinObject->SetActive(false);
}

void FlipCoinCollect::FlipComplete(engine::Transform* parentTransform, int flips) {
  pendingFlips = flips;
  playerTransform = parentTransform;
  playerObject = parentTransform != nullptr ? parentTransform->gameObject() : nullptr;
  updateCoins = true;
  // The first flip adds 3 coins and each later one 2, so three flips give 3 + 2 + 2 = 7. An empty
  // pool just gives fewer.
  const int add = flips == 1 ? 3 : 2;
  for (int i = 0; i < add; ++i) {
    Coin* coin = TakeCoin();
    if (coin == nullptr) break;
    glm::vec3 p = coin->transform()->position();
    coin->transform()->SetPosition({p.x, p.y, kCoinZ});
    coin->SetEnabled(false);
    coins.emplace_back(coin);
  }
  // The ring snaps to full radius, even if an earlier good landing was still pulling coins in.
  coinDist = targetCoinDist = kRingRadius;
  failedToLand = false;
}

void FlipCoinCollect::LandingComplete() {
  pendingFlips = 0;
  Prune(coins);
  for (auto& c : coins) c->SetEnabled(true);
  // The ring is not closed at once: LateUpdate eases coinDist toward this target.
  targetCoinDist = 0.0f;
}

void FlipCoinCollect::LandingFailed() {
  pendingFlips = 0;
  failedToLand = true;
  Prune(coins);
  for (auto& c : coins) c->SetEnabled(false);
  updateCoins = false;
  if (!coins.empty()) StartCoroutine(Scatter());
}

engine::Routine FlipCoinCollect::Scatter() {
  std::vector<engine::Ref<Coin>> scattered;
  // Taking the coins out of the member list lets new flips start a fresh ring while these still
  // fly. The counter, not a flag, allows for scatters that overlap.
  scattered.swap(coins);
  ++scattering;
  // playerTransform is a raw pointer, so the weak playerObject is tested before it is followed.
  const glm::vec3 origin = playerObject ? playerTransform->position() : glm::vec3(0.0f);
  std::vector<glm::vec2> dirs;
  dirs.reserve(scattered.size());
  for (auto& c : scattered) {
    glm::vec3 d = c->transform()->position() - origin;
    d = glm::length(d) > 0.0f ? glm::normalize(d) : glm::vec3(0.0f);
    dirs.emplace_back(d.x, d.y);
  }
  for (int j = 0; j < kScatterFrames; ++j) {
    co_await engine::EndOfFrame{};
    // The drop per frame grows with j: at 60 frames a second it is 0 at first and 0.05 * 100 = 5
    // units at j = 100. The outward step meanwhile shrinks from 2 units to 1.
    const float fall = 0.05f * static_cast<float>(j) * (engine::Time::deltaTime() * 60.0f);
    for (size_t k = 0; k < scattered.size(); ++k) {
      Coin* c = scattered[k].get();
      // A vanished coin is skipped rather than erased, so that dirs[k] still matches scattered[k].
      if (c == nullptr) continue;
      const glm::vec3 p = c->transform()->position();
      const glm::vec2 step = dirs[k] * (2.0f / (1.0f + 0.01f * static_cast<float>(j)));
      c->transform()->SetPosition({p.x + step.x, p.y + step.y - fall, 0.0f});
    }
  }
  for (auto& c : scattered)
    if (Coin* coin = c.get()) ReturnCoin(coin->gameObject());
  --scattering;
}

void FlipCoinCollect::LateUpdate() {
  // The ring's turn is a fixed step per frame, so without this check it would go on during a
  // pause.
  if (engine::Time::timeScale() == 0.0f) return;
  Prune(coins);
  if (coins.empty()) return;
  coinDist += (targetCoinDist - coinDist) * std::clamp(engine::Time::deltaTime(), 0.0f, 1.0f);
  if (!failedToLand) {
    coinRotationOffset -= 0.05f;
    coinRotationOffset = std::fmod(coinRotationOffset, kTwoPi);
    if (coinRotationOffset < 0.0f) coinRotationOffset += kTwoPi;
  }
  const bool hasPlayer = static_cast<bool>(playerObject);
  const glm::vec3 centre = hasPlayer ? playerTransform->position() : glm::vec3(0.0f);
  const int n = static_cast<int>(coins.size());
  // Going backwards, an erase shifts only coins already visited. The spacing uses the count from
  // before the loop, so a gap closes on the next frame.
  for (int i = n - 1; i >= 0; --i) {
    Coin* coin = coins[static_cast<size_t>(i)].get();
    if (coin->IsFading()) {
      // Flying to the counter: the coin moves itself from now on.
      coins.erase(coins.begin() + i);
      continue;
    }
    // The offset is counted in slots, not radians: with 4 coins a slot is 90 degrees, so a step of
    // 0.05 turns the ring 4.5 degrees; with 3 coins it is 6.
    const float angle =
        kTwoPi / static_cast<float>(n) * (coinRotationOffset + static_cast<float>(i));
    if (updateCoins && hasPlayer)
      coin->transform()->SetPosition(
          {centre.x + coinDist * std::cos(angle), centre.y + coinDist * std::sin(angle), kCoinZ});
  }
}

// Coins can outlive this component, and their event must not call into it afterwards.
void FlipCoinCollect::OnDestroy() {
  for (auto& list : {&coinPool, &coins})
    for (auto& c : *list)
      if (Coin* coin = c.get()) coin->OnFadeOutComplete.Remove(this, &FlipCoinCollect::ReturnCoin);
}

}  // namespace zk
