/*
 * Checks how an Animator changes state on bool parameters and how it answers when names are
 * unknown or no controller is set. Camera builds the one-layer controller that both tests use,
 * including two transitions that can't work. The first test runs frames and compares the recorded
 * path of state changes; the second looks mostly at return values.
 */
#include "engine/anim/Animator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/serial/AssetDatabase.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::AnimatorController;

class AnimatorTest : public testing_support::EngineTest {
 protected:
  AnimatorController* Camera() {
    auto* c = engine::AssetDatabase::Create<AnimatorController>("CameraStates");
    // "intro" starts out true, which holds the default state until a test clears it.
    c->parameters = {{"intro", true}, {"boosting", false}, {"landing", false}};
    AnimatorController::Layer l;
    l.name = "Base";
    l.defaultState = "Intro";
    l.states = {{"Intro"}, {"NormalDriving"}, {"Boost"}, {"Landing"}};
    auto tr = [](std::string from, std::string to,
                 std::vector<AnimatorController::Condition> conds) {
      AnimatorController::Transition t;
      t.from = std::move(from);
      t.to = std::move(to);
      t.conditions = std::move(conds);
      return t;
    };
    // The last two entries are broken on purpose: "Nowhere" is not among the states and "flying"
    // is not among the parameters.
    l.transitions = {tr("Intro", "NormalDriving", {{"intro", false}}),
                     tr("any", "Boost", {{"boosting", true}}),
                     tr("Boost", "NormalDriving", {{"boosting", false}}),
                     tr("NormalDriving", "Landing", {{"landing", true}}),
                     tr("Landing", "Nowhere", {}),
                     tr("NormalDriving", "Boost", {{"flying", true}})};
    c->layers = {l};
    // Called by hand because the controller is put together in code instead of being loaded.
    c->OnLoaded();
    return c;
  }
};

TEST_F(AnimatorTest, BoolConditionsDriveTransitionsOnePerFrame) {
  auto* c = Camera();
  EXPECT_EQ(c->layers[0].transitions.size(), 4u);  // the two bad ones are dropped...
  EXPECT_EQ(errors.size(), 2u);                    // ...and reported
  auto* go = engine::GameObject::Create("cam");
  auto* a = go->AddComponent<engine::Animator>();
  a->runtimeAnimatorController = c;
  std::vector<std::string> log;
  a->OnStateChanged.Add(this, [&](int, const std::string& from, const std::string& to) {
    log.push_back(from + ">" + to);
  });
  EXPECT_TRUE(a->GetBool("intro"));
  Frames(2);
  EXPECT_EQ(a->CurrentStateName(0), "Intro");
  a->SetBool("intro", false);
  // Both flags change before a frame runs, so "Intro" could leave for either state. The first
  // frame goes to "NormalDriving" and stops there; "Boost" has to wait for the next.
  a->SetBool("boosting", true);
  Frames(1);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("NormalDriving"));
  Frames(3);  // "any" does not re-enter the state it is in
  EXPECT_EQ(a->CurrentStateName(0), "Boost");
  a->SetBool("boosting", false);
  a->SetBool("landing", true);
  // One frame for "Boost" to "NormalDriving", one more for "Landing", which has no way out since
  // its transition was dropped.
  Frames(2);
  EXPECT_EQ(a->CurrentStateName(0), "Landing");
  EXPECT_EQ(log, (std::vector<std::string>{"Intro>NormalDriving", "NormalDriving>Boost",
                                           "Boost>NormalDriving", "NormalDriving>Landing"}));
}

TEST_F(AnimatorTest, UnknownNamesAndMissingControllerAreQuiet) {
  auto* go = engine::GameObject::Create("cam");
  auto* a = go->AddComponent<engine::Animator>();
  // With no controller there is no parameter to hold the value, so it is lost and reads back as
  // false.
  a->SetBool("intro", true);
  EXPECT_FALSE(a->GetBool("intro"));
  EXPECT_EQ(a->CurrentStateName(0), "");
  Frames(1);
  a->runtimeAnimatorController = Camera();
  // Setting an undeclared name must not create it.
  a->SetBool("battling", true);
  EXPECT_FALSE(a->GetBool("battling"));
  EXPECT_FALSE(a->HasParameter("battling"));
  EXPECT_TRUE(a->HasParameter("landing"));
  EXPECT_EQ(a->CurrentStateName(3), "");
  // No frame has run since the controller was assigned, yet the default state is already reported.
  EXPECT_EQ(a->CurrentStateName(0), "Intro");
}

}  // namespace
