/*
 * Places a marker for each racer along a progress bar and fades the bar in and out with the race.
 * Initialise takes the course ends and the bodies to follow and subscribes to the race events;
 * until then Update does nothing. Each frame Update turns a body's world x into a fraction of the
 * course and maps that onto the line between the two end indicators. The bar starts transparent,
 * appears on OnRaceStart and disappears on OnRaceEnd.
 */
#include "game/race/ProgressIndicator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "game/results/RaceInfoData.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(ProgressIndicator);

void ProgressIndicator::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "allOpponentIndicators", allOpponentIndicators);
  engine::Field(v, "PlayerIndicator", PlayerIndicator);
  engine::Field(v, "Background", Background);
  engine::Field(v, "localStartIndicator", localStartIndicator);
  engine::Field(v, "localEndIndicator", localEndIndicator);
  engine::Field(v, "raceInfo", raceInfo);
}

std::vector<engine::Graphic*> ProgressIndicator::Elements() const {
  return const_cast<ProgressIndicator*>(this)->GetComponentsInChildren<engine::Graphic>(true);
}

void ProgressIndicator::SetAlpha(float alpha) {
  for (engine::Graphic* g : Elements()) g->color.a = alpha;
}

void ProgressIndicator::Awake() {
  SetAlpha(0.0f);
}

// Removing first keeps a repeated Initialise from leaving two fades on one event.
void ProgressIndicator::Subscribe(bool on) {
  if (raceInfo == nullptr) return;
  raceInfo->OnRaceStart.Remove(this, &ProgressIndicator::FadeIn);
  raceInfo->OnRaceEnd.Remove(this, &ProgressIndicator::FadeOut);
  if (!on) return;
  raceInfo->OnRaceStart.Add(this, &ProgressIndicator::FadeIn);
  raceInfo->OnRaceEnd.Add(this, &ProgressIndicator::FadeOut);
}

void ProgressIndicator::Initialise(glm::vec2 start, glm::vec2 end,
                                   const std::vector<engine::GameObject*>& bodies,
                                   engine::GameObject* playerBody) {
  SetAlpha(0.0f);
  // Markers without a racer are switched off: with five markers and three bodies, the last two go.
  // Bodies beyond the number of markers are stored but get no marker.
  for (std::size_t i = 0; i < allOpponentIndicators.size(); ++i)
    if (engine::Image* marker = allOpponentIndicators[i])
      marker->gameObject()->SetActive(i < bodies.size());
  opponents.clear();
  for (engine::GameObject* b : bodies) opponents.emplace_back(b);
  player = playerBody;
  raceStartPos = {start.x, start.y, 0.0f};
  raceEndPos = {end.x, end.y, 0.0f};
  // Progress is measured along x alone; height differences on the course do not count.
  totalDist = end.x - start.x;
  initialised = true;
  Subscribe(true);
}

void ProgressIndicator::Fade(float to) {
  for (engine::Graphic* g : Elements()) {
    // Ends a fade still running on this element, so that two do not pull its alpha different ways.
    // SetTarget below files the new fade under the same element, which is how the next Kill finds
    // it.
    engine::Tweens::Kill(g);
    engine::Tweens::Fade(g, to, kFadeSeconds).SetTarget(g);
  }
}

void ProgressIndicator::FadeIn() {
  Fade(1.0f);
}

void ProgressIndicator::FadeOut() {
  // Once the race has ended the bar ignores further race events until Initialise subscribes it
  // again.
  Subscribe(false);
  Fade(0.0f);
}

void ProgressIndicator::OnDestroy() {
  Subscribe(false);
}

float ProgressIndicator::Fraction(float x) const {
  // A level whose finish sits on its start has no bar to fill: everyone stays at the start.
  if (totalDist == 0.0f) return 0.0f;
  // With the start at 10 and the finish at 110, a body at 35 gives 0.25 and one at 120 gives 1.1.
  // A course running left works too, as both differences are then negative.
  return (x - raceStartPos.x) / totalDist;
}

void ProgressIndicator::Update() {
  if (!initialised || localStartIndicator == nullptr || localEndIndicator == nullptr) return;
  // Both ends are read anew each frame, so the markers follow the bar if it moves. With ends at x
  // 100 and 500, a fraction of 0.25 lands at 200.
  const glm::vec3 from = localStartIndicator->position();
  inidcatorWidth = localEndIndicator->position() - from;
  auto place = [&](engine::Image* marker, engine::GameObject* body) {
    if (marker == nullptr || body == nullptr) return;
    const glm::vec3 p = from + inidcatorWidth * Fraction(body->transform()->position().x);
    // The marker keeps its own z, so placing it does not change its depth.
    marker->transform()->SetPosition({p.x, p.y, marker->transform()->position().z});
  };
  place(PlayerIndicator, player.get());
  for (std::size_t i = 0; i < opponents.size() && i < allOpponentIndicators.size(); ++i)
    place(allOpponentIndicators[i], opponents[i].get());
}

}  // namespace zk
