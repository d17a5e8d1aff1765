/*
 * Tests the skeleton components at two levels: their playback, skins and tint on data filled in
 * code, and the reading of a skeleton file from disk. The first fixture makes data assets on
 * request, while the second writes a small asset tree before the engine is set up, so that the
 * asset database finds it like a real project. In both, data is assigned first, Initialize builds
 * the skeleton and its animation state, and frames of 0.02 s then move the animation on. Events,
 * track times and part poses are the evidence.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/serial/AssetDatabase.h"
#include "tests/engine/anim/AnimTestData.h"
#include "tests/support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;

class SkeletonComponentTest : public testing_support::EngineTest {
 protected:
  engine::SkeletonData* Data(const char* name) {
    auto* d = engine::AssetDatabase::Create<engine::SkeletonData>(name);
    anim_test::Fill(*d);
    return d;
  }
};

TEST_F(SkeletonComponentTest, PlaysOnGameTimeOrRealTimeAndKeepsBindingsOnReinitialise) {
  auto* a = Data("A");
  auto* b = Data("B");
  // With this name changed, B has no "in" animation, which lets the test tell below that the state
  // really reads the new data.
  b->animations[0].name = "intro";
  auto* go = engine::GameObject::Create("hero");
  auto* skel = go->AddComponent<engine::SkeletonAnimation>();
  skel->SetSkeletonDataAsset(a);
  skel->Initialize();
  ASSERT_TRUE(skel->valid());
  int events = 0;
  // The handler is registered once, on the first state, and captures the counter by reference; it
  // has to go on counting after the data is swapped.
  skel->animationState()->OnEvent.Add(
      this, [&](engine::TrackEntry*, const engine::SkeletonEvent&) { ++events; });
  skel->animationState()->SetDefaultMix(0.5f);
  skel->animationState()->SetAnimation(0, "idle", true);
  // Game time stands still, so thirty frames leave the track at 0 until the component is switched
  // to unscaled time.
  engine::Time::SetTimeScale(0);
  Frames(30);
  EXPECT_FLOAT_EQ(skel->animationState()->GetCurrent(0)->trackTime(), 0.0f);
  EXPECT_EQ(events, 1);  // the step at 0 fires as the animation begins
  skel->SetUnscaledTime(true);
  Frames(30);  // 0.6 s of real time: the step at 0.5
  EXPECT_EQ(events, 2);

  // New data: the state starts over with the same subscribers and default mix.
  skel->SetSkeletonDataAsset(b);
  // Passing true rebuilds a component that is already initialised. The running track is dropped,
  // but the 0.5 mix and the event handler carry over.
  skel->Initialize(true);
  EXPECT_EQ(skel->animationState()->GetCurrent(0), nullptr);
  EXPECT_FLOAT_EQ(skel->animationState()->defaultMix(), 0.5f);
  EXPECT_EQ(skel->animationState()->SetAnimation(0, "in", false), nullptr);
  ASSERT_NE(skel->animationState()->SetAnimation(0, "idle", true), nullptr);
  Frames(1);
  // The third event is the step at time 0 of the newly started "idle", heard by the handler added
  // before the swap.
  EXPECT_EQ(events, 3);
}

TEST_F(SkeletonComponentTest, SkinsByNameAndTint) {
  auto* go = engine::GameObject::Create("hero");
  auto* g = go->AddComponent<engine::SkeletonGraphic>();
  g->SetSkeletonDataAsset(Data("A"));
  g->Initialize();
  EXPECT_EQ(g->skeleton()->skinName(), "default");
  EXPECT_TRUE(g->SetSkin("red"));
  // An unknown skin is refused and the current one stays, so the name is still "red" on the next
  // line.
  EXPECT_FALSE(g->SetSkin("en-gb"));
  EXPECT_EQ(g->skeleton()->skinName(), "red");
  auto parts = g->skeleton()->BuildDrawList();
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(parts[0].color, engine::Color(1, 0, 0, 1));
  g->skeleton()->color = engine::Color(1, 1, 1, 0.5f);
  // The draw list is a result of its own, so it has to be built again to show the new tint. The
  // skeleton's alpha of 0.5 reaches the parts through it.
  parts = g->skeleton()->BuildDrawList();
  EXPECT_FLOAT_EQ(parts[1].color.a, 0.5f);
  // The arm hangs off the body: moving the body moves it.
  g->animationState()->SetAnimation(0, "wave", true);
  Frames(1);
  EXPECT_FLOAT_EQ(g->skeleton()->PartPosition("arm").y, 60.0f);
}

TEST_F(SkeletonComponentTest, WithoutDataEverythingIsQuiet) {
  auto* go = engine::GameObject::Create("empty");
  auto* skel = go->AddComponent<engine::SkeletonAnimation>();
  // Even a forced initialise without data leaves a usable animation state behind: calls on it
  // return null instead of needing a check by the caller.
  skel->Initialize(true);
  EXPECT_FALSE(skel->valid());
  EXPECT_EQ(skel->animationState()->SetAnimation(0, "idle", true), nullptr);
  EXPECT_FALSE(skel->SetSkin("red"));
  Frames(3);
}

class SkeletonDataFileTest : public testing_support::EngineTest {
 protected:
  // Runs in the constructor because the files and assetsDir must be in place before SetUp. The
  // process id in the folder name keeps test processes running side by side apart. The file holds
  // two deliberate mistakes, a parent "nobody" and a property "wobble", among valid entries.
  SkeletonDataFileTest() {
    dir = fs::temp_directory_path() / ("zk_skel_" + std::to_string(::getpid()));
    fs::create_directories(dir / "data/SkeletonData");
    fs::create_directories(dir / "settings");
    std::ofstream(dir / "settings/project.json") << "{}";
    std::ofstream(dir / "data/SkeletonData/Hero.json") << R"({
      "size": [120, 240], "defaultMix": 0.25,
      "parts": [{"name": "body", "size": [60, 100], "color": [0.2, 0.6, 1, 1]},
                {"name": "head", "parent": "body", "shape": "ellipse", "position": [0, 70]},
                {"name": "hat", "parent": "nobody"}],
      "skins": [{"name": "en-gb", "parts": [{"part": "head", "color": [1, 0.8, 0.6, 1]}]}],
      "animations": [{"name": "idle", "duration": 1,
                      "events": [{"name": "step", "time": 0.5}],
                      "timelines": [{"part": "head", "property": "rotation",
                                     "keys": [[0, 0], [0.5, 10], [1, 0]], "smooth": true},
                                    {"part": "body", "property": "wobble", "keys": [[0, 1]]}]}]
    })";
    assetsDir = dir.string();
  }
  // The destructor runs after TearDown, so the files outlast the engine's use of them.
  ~SkeletonDataFileTest() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(SkeletonDataFileTest, ReadsTheFileAndReportsBadPartsWithoutLosingTheRest) {
  auto* d = engine::AssetDatabase::Get<engine::SkeletonData>("Hero");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->parts.size(), 3u);
  EXPECT_EQ(d->parts[1].parentIndex, 0);
  // The hat is kept although its parent is unknown; it becomes a root, marked by -1.
  EXPECT_EQ(d->parts[2].parentIndex, -1);
  EXPECT_EQ(d->parts[1].shapeKind, engine::SkeletonData::Shape::Ellipse);
  ASSERT_NE(d->FindAnimation("idle"), nullptr);
  // 0.25 is midway between the keys at 0 and 0.5, where easing gives the same value as a straight
  // line: half of 10.
  EXPECT_NEAR(d->FindAnimation("idle")->timelines[0].Sample(0.25f), 5.0f, 1e-4f);
  EXPECT_NE(d->FindSkin("en-gb"), nullptr);
  // The unknown property and the missing parent are both reported with the file or asset.
  ASSERT_GE(errors.size(), 2u);
  bool property = false, parent = false;
  for (auto& e : errors) {
    property |= e.find("wobble") != std::string::npos;
    parent |= e.find("nobody") != std::string::npos;
  }
  EXPECT_TRUE(property);
  EXPECT_TRUE(parent);

  auto* go = engine::GameObject::Create("hero");
  auto* skel = go->AddComponent<engine::SkeletonAnimation>();
  skel->SetSkeletonDataAsset(d);
  skel->Initialize();
  EXPECT_FLOAT_EQ(skel->animationState()->defaultMix(), 0.25f);
  skel->animationState()->SetAnimation(0, "idle", true);
  // 25 frames are 0.5 s, exactly on the middle key, so the head's rotation is the full 10 degrees
  // of the timeline.
  Frames(25);
  EXPECT_NEAR(skel->skeleton()->pose.parts[1].rotation, 10.0f, 1e-3f);
}

}  // namespace
