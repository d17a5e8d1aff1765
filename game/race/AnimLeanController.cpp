/*
 * Runs a repeating cycle from three flags, a timer and two counters. Once isActivated is set,
 * Update counts down a random delay, StartLean places one character and plays its wave, and the
 * tween that slides it out ends in LeanComplete, which clears the flags for the next countdown.
 * With autoStart on, a call to SetCharacters or RandomiseTeam sets the cycle going; Awake only
 * shuffles the teams.
 */
#include "game/race/AnimLeanController.h"

#include <algorithm>

#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/anim/TrackEntry.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/HandleSkeletonAudioEvents.h"
#include "game/workshop/TeamMakeData.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(AnimLeanController);

void AnimLeanController::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "autoStart", autoStart);
  engine::Field(v, "handleSkeletonAudioEvents", handleSkeletonAudioEvents);
  engine::Field(v, "teams", teams);
  engine::Field(v, "minimumDelay", minimumDelay);
  engine::Field(v, "maximumDelay", maximumDelay);
  engine::Field(v, "charLeft", charLeft);
  engine::Field(v, "charRight", charRight);
  engine::Field(v, "charLeftInPosition", charLeftInPosition);
  engine::Field(v, "charRightInPosition", charRightInPosition);
}

// With three teams, slot 2 swaps with one of 0 to 2, then slot 1 with 0 or 1. An empty list gives
// a signed start of -1, so the loop is skipped.
void AnimLeanController::Awake() {
  // Fisher-Yates on the shared stream, so a seeded run shows the same order.
  for (int i = static_cast<int>(teams.size()) - 1; i > 0; --i)
    std::swap(teams[static_cast<std::size_t>(i)],
              teams[static_cast<std::size_t>(engine::Random::Range(0, i + 1))]);
}

// A null team leaves the current skeletons alone but still activates the cycle when autoStart is
// on, as RandomiseTeam does with no teams.
void AnimLeanController::SetCharacters(TeamMakeData* teamData) {
  if (teamData != nullptr) {
    auto give = [this](engine::SkeletonGraphic* g, engine::SkeletonData* skeleton) {
      if (g == nullptr || skeleton == nullptr) return;
      g->SetSkeletonDataAsset(skeleton);
      g->Initialize(true);
      g->SetUnscaledTime(true);
      if (handleSkeletonAudioEvents != nullptr) handleSkeletonAudioEvents->BindSkeletonAnimation(g);
    };
    give(charLeft, teamData->charLeft);
    give(charRight, teamData->charRight);
  }
  if (!isActivated && autoStart) isActivated = true;
}

void AnimLeanController::RandomiseTeam() {
  if (teams.empty()) {
    SetCharacters(nullptr);
    return;
  }
  teamIndex = engine::Random::Range(0, static_cast<int>(teams.size()));
  SetCharacters(teams[static_cast<std::size_t>(teamIndex)]);
}

void AnimLeanController::Update() {
  if (!isActivated) return;
  if (!isCountingDown) {
    animDelayTimer = engine::Random::Range(minimumDelay, maximumDelay);
    isCountingDown = true;
  }
  animDelayTimer -= engine::Time::unscaledDeltaTime();
  // The timer keeps falling below zero during a lean, so isAnimInProgress is what prevents a
  // second start. Even characterIndex is left, odd is right.
  if (animDelayTimer <= 0.0f && !isAnimInProgress) StartLean(characterIndex % 2 == 1);
}

void AnimLeanController::StartLean(bool right) {
  engine::SkeletonGraphic* g = right ? charRight : charLeft;
  auto* rt = g != nullptr ? dynamic_cast<engine::RectTransform*>(g->transform()) : nullptr;
  isAnimInProgress = true;
  // Without a usable graphic the turn is passed over, and the other side follows after a new
  // delay.
  if (rt == nullptr || !g->valid()) {
    LeanComplete();
    return;
  }
  const glm::vec3 in = right ? charRightInPosition : charLeftInPosition;
  rt->SetAnchoredPosition({in.x, in.y});
  float length = 0.0f;
  if (engine::AnimationState* state = g->animationState()) {
    if (engine::TrackEntry* entry = state->SetAnimation(0, "title_wave", false)) {
      entry->SetMixDuration(0.0f);
      length = entry->animationEnd();
    }
  }
  engine::Ref<AnimLeanController> self(this);
  const float out = right ? kOutX : -kOutX;
  // A 2 second wave gives a delay of 1.9 seconds before the slide; with no animation, length is 0
  // and max keeps the delay from going to -0.1.
  leanTween = engine::Tweens::AnchorPosX(rt, out, kOutSeconds)
                  .SetDelay(std::max(0.0f, length - kLeaveBeforeEnd))
                  .SetEase(engine::Ease::OutSine)
                  .SetUnscaled()
                  .OnComplete([self] {
                    if (self) self->LeanComplete();
                  });
}

void AnimLeanController::LeanComplete() {
  isCountingDown = false;
  isAnimInProgress = false;
  const bool wasRight = characterIndex % 2 == 1;
  characterIndex += 1;
  // The pair changes only after the right character's turn; with three teams, index 2 wraps to 0.
  if (wasRight && !teams.empty()) {
    teamIndex = (teamIndex + 1) % static_cast<int>(teams.size());
    SetCharacters(teams[static_cast<std::size_t>(teamIndex)]);
  }
}

void AnimLeanController::StopCharacterAnims() {
  // The running lean goes first, so that it does not compete with the quick exit for the same x
  // position.
  leanTween.Kill();
  for (bool right : {true, false}) {
    engine::SkeletonGraphic* g = right ? charRight : charLeft;
    if (auto* rt = g != nullptr ? dynamic_cast<engine::RectTransform*>(g->transform()) : nullptr)
      engine::Tweens::AnchorPosX(rt, right ? kOutX : -kOutX, kStopSeconds).SetUnscaled();
  }
  isActivated = false;
  isCountingDown = false;
  isAnimInProgress = false;
}

void AnimLeanController::OnDestroy() {
  leanTween.Kill();
}

}  // namespace zk
