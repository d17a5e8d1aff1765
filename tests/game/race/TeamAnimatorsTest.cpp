/*
 * Runs the animated pair of team characters through the results screen and the leaning title
 * display, and checks by elapsed frames who stands where and which animation plays. The fixture
 * puts two skeleton graphics on a canvas, and each test hands them to a freshly created controller
 * together with the team data. From then on the tests only advance time and read back animation
 * names, anchored positions and active flags. A controller's fields have to be filled before Show
 * or SetCharacters is called, since those calls start the display.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/anim/TrackEntry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/race/AnimLeanController.h"
#include "game/race/RaceAnimController.h"
#include "game/vehicle/VehicleData.h"
#include "game/workshop/Team.h"
#include "game/workshop/TeamMakeData.h"
#include "game/workshop/TeamMenuData.h"
#include "tests/game/vehicle/GarageFixture.h"

namespace {

using testing_support::GarageFixture;

class TeamAnimatorsTest : public GarageFixture {
 protected:
  void SetUp() override {
    GarageFixture::SetUp();
    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    engine::RectTransform::Ensure(canvas);
    canvas->AddComponent<engine::Canvas>();
    left = Character(canvas, "Left");
    right = Character(canvas, "Right");
  }
  static engine::SkeletonGraphic* Character(engine::GameObject* canvas, const char* name) {
    engine::GameObject* go = engine::GameObject::Create(name, canvas->transform());
    engine::RectTransform::Ensure(go)->SetSizeDelta({240, 380});
    return go->AddComponent<engine::SkeletonGraphic>();
  }
  // Gives an empty string for a null or invalid graphic, for a missing animation state, for no
  // entry on track 0 and for the empty animation. A comparison with a real name then fails as an
  // expectation instead of crashing the test.
  static std::string Playing(engine::SkeletonGraphic* g) {
    if (g == nullptr || !g->valid() || g->animationState() == nullptr) return "";
    engine::TrackEntry* e = g->animationState()->GetCurrent(0);
    return e != nullptr && !e->isEmptyAnimation() ? e->animationName() : "";
  }
  // The cast is not checked; it holds because Character ensures a RectTransform on each graphic
  // used here.
  static glm::vec2 At(engine::SkeletonGraphic* g) {
    return dynamic_cast<engine::RectTransform*>(g->transform())->anchoredPosition();
  }
  // One frame is 0.02 s. Adding 0.5 before the cast rounds to the nearest frame, so 3.1 s gives
  // 155 frames even if the float division lands just below that.
  void Seconds(float s) { Frames(static_cast<int>(s / 0.02f + 0.5f)); }

  engine::SkeletonGraphic* left = nullptr;
  engine::SkeletonGraphic* right = nullptr;
};

TEST_F(TeamAnimatorsTest, TheResultsTeamRisesToItsDefaultPlacesAndCelebratesInTurnWithIdling) {
  zk::TeamMenuData* team = make->TeamsMenuData().front();
  // The screen's default places apply only to a team whose own place is zero, so this has to hold
  // for the positions checked below.
  ASSERT_EQ(team->CharLeftPosResults(), glm::vec2(0.0f));
  zk::VehicleData* vehicle = player->vehicleData.front();
  vehicle->SetTeam(team->team);
  tld->SetSelectedVehicle(vehicle);
  auto* anim = engine::GameObject::Create("Results")->AddComponent<zk::RaceAnimController>();
  anim->charLeft = left;
  anim->charRight = right;
  anim->makeData = make;
  anim->currentData = tld;
  anim->charLeftDefaultPos = {-320, 50};
  anim->charRightDefaultPos = {320, 50};

  anim->Show();
  Seconds(1.0f);
  EXPECT_TRUE(left->gameObject()->activeSelf());
  EXPECT_EQ(left->skeletonDataAsset(), team->charLeft);
  EXPECT_EQ(right->skeletonDataAsset(), team->charRight);
  // A team without places of its own stands at the screen's defaults, risen to y 0.
  EXPECT_EQ(At(left), glm::vec2(-320, 0));
  EXPECT_EQ(At(right), glm::vec2(320, 0));
  EXPECT_EQ(Playing(left), "celebration");
  // The checks fall at 1.0 s, 4.1 s and 7.1 s after Show: left celebrating, left back to idling,
  // then right taking its turn.
  Seconds(3.1f);
  EXPECT_EQ(Playing(left), "idle");
  Seconds(3.0f);
  EXPECT_EQ(Playing(right), "celebration");

  anim->Hide();
  Seconds(0.6f);
  EXPECT_FALSE(left->gameObject()->activeSelf());
  EXPECT_FALSE(right->gameObject()->activeSelf());
}

TEST_F(TeamAnimatorsTest, IdleOnlyNeverCelebrates) {
  tld->SetSelectedVehicle(player->vehicleData.front());
  auto* anim = engine::GameObject::Create("Results")->AddComponent<zk::RaceAnimController>();
  anim->charLeft = left;
  anim->charRight = right;
  anim->makeData = make;
  anim->currentData = tld;
  anim->Show(true);
  // Twenty rounds of half a second cover ten seconds, longer than the 7.1 s in which both
  // characters get their turn in the test above. The idle animation is only demanded from the
  // fourth round on, two seconds in, which leaves the entrance time to finish.
  for (int i = 0; i < 20; ++i) {
    Seconds(0.5f);
    EXPECT_FALSE(anim->Celebrating());
    if (i > 2) {
      EXPECT_EQ(Playing(left), "idle");
    }
  }
}

TEST_F(TeamAnimatorsTest, LeaningGoesLeftRightThenTheNextTeamAndWraps) {
  const auto& all = make->TeamsMakeData();
  ASSERT_GE(all.size(), 2u);
  auto* lean = engine::GameObject::Create("Lean")->AddComponent<zk::AnimLeanController>();
  lean->teams = {all[0], all[1]};
  lean->minimumDelay = 0.2f;
  lean->maximumDelay = 0.2f;
  lean->charLeft = left;
  lean->charRight = right;
  lean->teamIndex = 0;
  lean->SetCharacters(lean->teams[0]);
  ASSERT_TRUE(lean->isActivated);

  // Which team's character starts a wave, leaning in, in turn.
  std::vector<std::string> seen;
  const engine::TrackEntry* waving[2] = {nullptr, nullptr};
  // Five waves are enough to show the wrap, two for each of the two teams and then the first
  // again. The cap of 2000 frames, 40 s, ends the loop if the waves stop coming.
  for (int frame = 0; frame < 2000 && seen.size() < 5; ++frame) {
    Frames(1);
    for (int side = 0; side < 2; ++side) {
      engine::SkeletonGraphic* g = side == 0 ? left : right;
      const engine::TrackEntry* e = g->animationState()->GetCurrent(0);
      // A wave lasts many frames, so it is counted only when its track entry differs from the one
      // remembered for that side. The memory is cleared as soon as the side stops waving.
      if (Playing(g) == "title_wave" && e != waving[side])
        seen.push_back(std::string(side == 0 ? "L:" : "R:") + g->skeletonDataAsset()->name());
      waving[side] = Playing(g) == "title_wave" ? e : nullptr;
    }
  }
  const std::vector<std::string> expected = {
      "L:" + all[0]->charLeft->name(), "R:" + all[0]->charRight->name(),
      "L:" + all[1]->charLeft->name(), "R:" + all[1]->charRight->name(),
      "L:" + all[0]->charLeft->name()};
  EXPECT_EQ(seen, expected);

  lean->StopCharacterAnims();
  Seconds(0.2f);
  EXPECT_FALSE(lean->isActivated);
  EXPECT_FLOAT_EQ(At(left).x, -zk::AnimLeanController::kOutX);
  EXPECT_FLOAT_EQ(At(right).x, zk::AnimLeanController::kOutX);
}

}  // namespace
