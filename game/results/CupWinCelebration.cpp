/*
 * Runs the trophy screen as a set of tweens around one panel. Show fills in the team's two
 * characters and the cup's picture, then starts the panel's growth, an endless hover and the first
 * tilt; each finished tilt starts the next in the opposite direction. Hide ends that chain through
 * the showing flag and kills the stored tweens. The tweens run on unscaled time, so a slowed or
 * stopped game clock does not hold them up.
 */
#include "game/results/CupWinCelebration.h"

#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/Sprite.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/HandleSkeletonAudioEvents.h"
#include "game/core/TransitoryLevelData.h"
#include "game/results/CupData.h"
#include "game/results/CupStandings.h"
#include "game/vehicle/VehicleData.h"
#include "game/workshop/Team.h"
#include "game/workshop/TeamMenuData.h"
#include "game/workshop/TeamMenuDataLookup.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(CupWinCelebration);

void CupWinCelebration::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "tld", tld);
  engine::Field(v, "teamMenuDataLookup", teamMenuDataLookup);
  engine::Field(v, "cup", cup);
  engine::Field(v, "charLeft", charLeft);
  engine::Field(v, "charRight", charRight);
  engine::Field(v, "travelAmount", travelAmount);
  engine::Field(v, "handleSkeletonAudioEvents", handleSkeletonAudioEvents);
  engine::Field(v, "panel", panel);
}

void CupWinCelebration::Awake() {
  // The resting position is taken once, before a hover can move the trophy; Show measures from it,
  // so repeated shows do not drift.
  if (cup != nullptr) cupStartPos = cup->transform()->localPosition();
  if (panel != nullptr) panel->SetActive(false);
}

void CupWinCelebration::OnDestroy() {
  StopAnimations();
}

// Covers the three tweens kept in members; the characters' slide-in tweens are not stored and so
// are not stopped here.
void CupWinCelebration::StopAnimations() {
  hover.Kill();
  tilt.Kill();
  grow.Kill();
}

void CupWinCelebration::Show() {
  // Ends the tweens of an earlier Show first, so that two hovers or two tilt chains never pull at
  // the same trophy.
  StopAnimations();
  showing = true;
  const VehicleData* vehicle = tld != nullptr ? tld->SelectedVehicle() : nullptr;
  // The team is looked up by the id of the selected vehicle's team; if a link in that chain is
  // null, the characters are left as they are and the trophy still appears.
  TeamMenuData* team = teamMenuDataLookup != nullptr && vehicle != nullptr && vehicle->team
                           ? teamMenuDataLookup->GetTeamMenuDataById(vehicle->team->Id())
                           : nullptr;
  auto celebrate = [](engine::SkeletonGraphic* g, engine::SkeletonData* data,
                      HandleSkeletonAudioEvents* sounds) {
    // Either side may lack a graphic or skeleton data; that side is then skipped without affecting
    // the other.
    if (g == nullptr || data == nullptr) return;
    // The data asset is set before Initialize, and the sounds and the animation state are taken
    // only after it, so they belong to the newly chosen skeleton.
    g->SetSkeletonDataAsset(data);
    g->Initialize(true);
    g->SetUnscaledTime(true);
    if (sounds != nullptr) sounds->BindSkeletonAnimation(g);
    if (engine::AnimationState* state = g->animationState())
      state->SetAnimation(0, "celebration", true);
    // Slides the character to anchored height 0 in half a second from wherever it stands; a
    // graphic without a RectTransform stays in place.
    if (auto* rt = dynamic_cast<engine::RectTransform*>(g->transform()))
      engine::Tweens::AnchorPosY(rt, 0.0f, 0.5f).SetEase(engine::Ease::OutSine).SetUnscaled();
  };
  if (team != nullptr) {
    celebrate(charLeft, team->charLeft, handleSkeletonAudioEvents);
    // Both characters loop the same animation, but only the left one is bound to the sound
    // handler.
    celebrate(charRight, team->charRight, nullptr);
  }
  const CupStandings* standings = tld != nullptr ? tld->CupStandings() : nullptr;
  if (cup != nullptr && standings != nullptr && standings->Cup() != nullptr)
    cup->SetSprite(standings->Cup()->CupSprite());
  if (panel != nullptr) {
    panel->SetActive(true);
    // The panel starts at 0.8 of its size, so the elastic ease has something to spring from on its
    // way to 1.
    panel->transform()->SetLocalScale(glm::vec3(0.8f));
    grow = engine::Tweens::Scale(panel->transform(), 1.0f, 1.2f)
               .SetEase(engine::Ease::OutElastic)
               .SetUnscaled()
               .SetTarget(gameObject());
  }
  if (cup == nullptr) return;
  engine::Transform* t = cup->transform();
  // Starts at the lowest point so that the yoyo swings evenly about the rest height: with a rest y
  // of 100 and a travel of 30 it moves between 70 and 130, one second each way.
  t->SetLocalPosition(cupStartPos + glm::vec3(0, -travelAmount, 0));
  hover = engine::Tweens::LocalMoveY(t, cupStartPos.y + travelAmount, 1.0f)
              .SetEase(engine::Ease::InOutSine)
              .SetLoops(-1, engine::LoopType::Yoyo)
              .SetUnscaled()
              .SetTarget(gameObject());
  Tilt(false);
}

// Swings the trophy to a random angle on one side, then calls itself for the other side. Angles
// are whole degrees, from 0 upwards when up is true and from -15 when it is false, and each swing
// lasts 1.5 to 2.5 seconds, which keeps the motion irregular.
void CupWinCelebration::Tilt(bool up) {
  if (cup == nullptr) return;
  const float angle = up ? static_cast<float>(engine::Random::Range(0, 15))
                         : static_cast<float>(engine::Random::Range(-15, 0));
  const float seconds = engine::Random::Range(1.5f, 2.5f);
  engine::Ref<CupWinCelebration> self(this);
  tilt = engine::Tweens::LocalRotate(cup->transform(), {0, 0, angle}, seconds)
             .SetEase(engine::Ease::InOutSine)
             .SetUnscaled()
             .SetTarget(gameObject())
             .OnComplete([self, up] {
               // The callback can run after the component is gone or hidden, so it checks the Ref
               // first and then the flag before starting another swing.
               if (self && self->showing) self->Tilt(!up);
             });
}

void CupWinCelebration::Hide() {
  // Cleared before the tweens are killed, so a tilt that completes from here on does not start a
  // new one.
  showing = false;
  StopAnimations();
  if (panel != nullptr) panel->SetActive(false);
}

}  // namespace zk
