// The shipped tracks: every level's template builds cleanly and is raceable from the grid to the
// finish, and the cups and the configuration only name levels and cups that exist.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/ChainCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/serial/AssetDatabase.h"
#include "engine/serial/SceneFile.h"
#include "engine/spline/SplineShape.h"
#include "engine/spline/SplineShapeRenderer.h"
#include "game/core/GameConfigData.h"
#include "game/race/Parallaxer.h"
#include "game/results/CupData.h"
#include "game/results/NormalLevelData.h"
#include "tests/support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;
using engine::AssetDatabase;
using engine::GameObject;

constexpr float kRaceSpeed = 50.0f;  // a good run, units per second
// At 50 units per second this allows a driven path of 3000 to 4500 units.
constexpr float kMinSeconds = 60.0f, kMaxSeconds = 90.0f;
constexpr float kGridEnd = 45.0f;     // the racers drop in between x = 0 and x = 40
constexpr float kDropHeight = 10.0f;  // ... from this height
constexpr float kMaxClimb = 36.0f;    // degrees a car still drives up
constexpr float kMaxGap = 12.0f;      // longest straight piece of ground
constexpr float kRunOut = 200.0f;     // ground past the finish for those still driving

class TracksTest : public testing_support::EngineTest {
 protected:
  // The directories are set before the base SetUp, which loads from them. A fatal failure here
  // makes gtest skip the test body, so the tests can count on loaded data.
  void SetUp() override {
    assetsDir = ZK_ASSETS_DIR;
    generatedDir = ZK_GENERATED_DIR;
    EngineTest::SetUp();
    ASSERT_TRUE(initialised);
  }

  // A track, built as the race builds it.
  GameObject* Build(const std::string& name) {
    // An unknown name gives null rather than a failure, so each caller checks the result and
    // reports it in its own terms.
    const engine::Template* t = AssetDatabase::GetTemplate(name);
    if (!t) return nullptr;
    GameObject* track = engine::Instantiate(t);
    // One step lets the new objects come to life before a test looks at their components.
    engine::Application::Step();
    return track;
  }
  GameObject* Build(const zk::LevelData* level) { return Build(level->assetTemplate); }
};

// Visits a parent before its children, and children in their order. The child count is read again
// on every turn, so f should not add or remove children.
void Walk(GameObject* go, const std::function<void(GameObject*)>& f) {
  f(go);
  for (int i = 0; i < go->transform()->childCount(); ++i)
    Walk(go->transform()->GetChild(i)->gameObject(), f);
}

// Matches the exact name at any depth, the root included. The result follows the hierarchy, not
// the position along the track.
std::vector<GameObject*> Named(GameObject* root, const std::string& name) {
  std::vector<GameObject*> out;
  Walk(root, [&](GameObject* g) {
    if (g->name() == name) out.push_back(g);
  });
  return out;
}

std::vector<glm::vec2> WorldPoints(const engine::ChainCollider2D* chain) {
  std::vector<glm::vec2> out;
  for (const glm::vec2& p : chain->points()) {
    // Collider points are local to their object; the tests compare them with world positions such
    // as the finish, so they are transformed first.
    const glm::vec3 w = chain->transform()->TransformPoint(glm::vec3(p, 0.0f));
    out.emplace_back(w.x, w.y);
  }
  return out;
}

// Ground height under x (the chain runs left to right).
float HeightAt(const std::vector<glm::vec2>& g, float x) {
  // Finds the first point at or right of x, which needs a non-empty list sorted by x. Between (0,
  // 0) and (10, 5), x = 4 gives 0 + 5 * 4 / 10 = 2.
  auto it =
      std::lower_bound(g.begin(), g.end(), x, [](const glm::vec2& p, float v) { return p.x < v; });
  // Outside the ground the height of the nearest end point is used, which also keeps it - 1 below
  // within the list.
  if (it == g.begin()) return it->y;
  if (it == g.end()) return g.back().y;
  // Here a.x < x <= b.x, so the division has a width above zero.
  const glm::vec2 a = *(it - 1), b = *it;
  return a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
}

// Length along the ground rather than along x, with each segment cut to the range. A segment from
// (0, 0) to (30, 40) is 50 long; cut at x = 15 it adds 50 * 15 / 30 = 25.
float PathLength(const std::vector<glm::vec2>& g, float from, float to) {
  float len = 0.0f;
  for (std::size_t i = 1; i < g.size(); ++i) {
    const float a = std::max(g[i - 1].x, from), b = std::min(g[i].x, to);
    // Also skips vertical and backward segments, so d.x is positive where it divides.
    if (b <= a) continue;
    const glm::vec2 d = g[i] - g[i - 1];
    len += std::hypot(d.x, d.y) * (b - a) / d.x;
  }
  return len;
}

std::vector<zk::NormalLevelData*> Levels() {
  return AssetDatabase::GetAll<zk::NormalLevelData>();
}

// Every track template shipped.
std::vector<std::string> Tracks() {
  std::vector<std::string> out;
  // Read from the directory and not from the levels, so that a template no level mentions is found
  // too.
  for (const auto& e : std::filesystem::directory_iterator(fs::path(ZK_ASSETS_DIR) / "templates")) {
    const std::string stem = e.path().stem().string();
    // rfind with position 0 tests for a prefix: Level3.json is taken as Level3, while a file with
    // Level further along its name is not.
    if (e.path().extension() == ".json" && stem.rfind("Level", 0) == 0) out.push_back(stem);
  }
  // Directory order is unspecified; sorting keeps the order of the runs and their messages stable.
  std::sort(out.begin(), out.end());
  return out;
}

TEST_F(TracksTest, EveryLevelsTrackBuildsWithoutErrors) {
  ASSERT_FALSE(Levels().empty());
  for (const auto* level : Levels()) {
    ASSERT_FALSE(level->assetTemplate.empty()) << level->name();
    EXPECT_NE(AssetDatabase::GetTemplate(level->assetTemplate), nullptr)
        << level->name() << ": no template " << level->assetTemplate;
  }
  // Every track shipped is raced: a template no level names is a level left out of the data.
  std::set<std::string> named;
  // The loop above goes from levels to templates, this one from templates back to levels; together
  // they catch a gap on either side.
  for (const auto* level : Levels()) named.insert(level->assetTemplate);
  for (const std::string& track : Tracks()) {
    EXPECT_TRUE(named.count(track)) << track << " is no level's track";
    EXPECT_NE(Build(track), nullptr) << track;
  }
  // Checked last, to include whatever was reported while the tracks were being built.
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(TracksTest, GroundRunsCleanAndClimbableFromTheGridToBeyondTheFinish) {
  const int ground = engine::Layers::NameToLayer("Ground");
  for (const std::string& name : Tracks()) {
    // Adds the track's name to every failure inside the loop, which the messages below rely on.
    SCOPED_TRACE(name);
    GameObject* track = Build(name);
    ASSERT_NE(track, nullptr);
    const auto grounds = Named(track, "Ground");
    ASSERT_EQ(grounds.size(), 1u);
    GameObject* g = grounds.front();
    EXPECT_EQ(g->layer(), ground);
    ASSERT_NE(g->GetComponent<engine::SplineShape>(), nullptr);
    EXPECT_NE(g->GetComponent<engine::SplineShapeRenderer>(), nullptr);
    const auto chains = g->GetComponents<engine::ChainCollider2D>();
    ASSERT_EQ(chains.size(), 1u);
    // Nothing for the solver to drop: no near-duplicate or backward points.
    EXPECT_EQ(chains[0]->cleanedPoints().size(), chains[0]->points().size());
    const auto pts = WorldPoints(chains[0]);
    // The checks below use the first and last point and the pairs between them.
    ASSERT_GE(pts.size(), 2u);

    const auto ends = Named(track, "RaceEnd");
    ASSERT_EQ(ends.size(), 1u);
    const float finish = ends[0]->transform()->position().x;
    // The ground has to begin more than 45 units behind the start at x = 0.
    EXPECT_LT(pts.front().x, -kGridEnd);
    EXPECT_GT(pts.back().x, finish + kRunOut);
    // Leaves more than 2 units between the ground and the drop height at each whole x of the grid,
    // so the ground must stay below 8 there.
    for (float x = 0.0f; x <= kGridEnd; x += 1.0f) EXPECT_LT(HeightAt(pts, x), kDropHeight - 2);

    int walls = 0, gaps = 0, overhangs = 0;
    for (std::size_t i = 1; i < pts.size(); ++i) {
      const glm::vec2 d = pts[i] - pts[i - 1];
      // A vertical step counts as an overhang too, since HeightAt needs x to grow from point to
      // point.
      if (d.x <= 0.0f) ++overhangs;
      if (std::hypot(d.x, d.y) > kMaxGap) ++gaps;
      // The slope limit holds only for segments that reach into the stretch between start and
      // finish; ground outside it may be steeper.
      const bool raced = pts[i].x > 0.0f && pts[i - 1].x < finish;
      // 57.29578 turns radians into degrees. Ten units across, a rise of 7 is about 35 degrees and
      // passes, a rise of 8 is about 38.7 and counts. Downhill angles are negative and do not
      // count.
      if (raced && std::atan2(d.y, d.x) * 57.29578f > kMaxClimb) ++walls;
    }
    // Counted first and checked here, so a bad track gives one message of each kind instead of one
    // for each point.
    EXPECT_EQ(overhangs, 0);
    EXPECT_EQ(gaps, 0);
    EXPECT_EQ(walls, 0);

    const float seconds = PathLength(pts, 0.0f, finish) / kRaceSpeed;
    EXPECT_GE(seconds, kMinSeconds);
    EXPECT_LE(seconds, kMaxSeconds);
  }
}

TEST_F(TracksTest, EveryTrackCarriesItsFinishBillboardRampsAndPickups) {
  const int debrisLayer = engine::Layers::NameToLayer("Debris");
  const int platformLayer = engine::Layers::NameToLayer("Platform");
  for (const std::string& name : Tracks()) {
    SCOPED_TRACE(name);
    GameObject* track = Build(name);
    ASSERT_NE(track, nullptr);
    // The race reads these two as direct children of the level.
    GameObject* end = track->transform()->Find("RaceEnd")
                          ? track->transform()->Find("RaceEnd")->gameObject()
                          : nullptr;
    ASSERT_NE(end, nullptr);
    auto* line = end->GetComponent<engine::BoxCollider2D>();
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->isTrigger());
    EXPECT_GT(line->size().y + line->offset().y, 60.0f) << "a jumping car flies over it";
    EXPECT_NE(track->transform()->Find("NativeAdBillboard"), nullptr);
    // Named searches at any depth, so this rules out a second billboard deeper in the track.
    EXPECT_EQ(Named(track, "NativeAdBillboard").size(), 1u);

    // Objects are found by name here, while the loop checks that they carry the matching tag as
    // well.
    const auto jumps = Named(track, "JumpTrigger");
    EXPECT_GE(jumps.size(), 3u);
    for (GameObject* j : jumps) {
      EXPECT_EQ(j->tag(), "JumpTrigger");
      auto* box = j->GetComponent<engine::BoxCollider2D>();
      ASSERT_NE(box, nullptr);
      EXPECT_TRUE(box->isTrigger());
    }
    EXPECT_GE(Named(track, "Coin").size(), 40u);
    EXPECT_GE(Named(track, "Crate").size(), 1u);
    EXPECT_GE(Named(track, "BoostPad").size() + jumps.size(), 1u);
    // Debris and platforms are optional: a track without them passes, but those present must be on
    // their layer.
    for (GameObject* d : Named(track, "Debris")) EXPECT_EQ(d->layer(), debrisLayer);
    for (GameObject* p : Named(track, "Platform")) {
      EXPECT_EQ(p->layer(), platformLayer);
      EXPECT_NE(p->GetComponent<engine::ChainCollider2D>(), nullptr);
    }
    // Everything that must stay ahead of the grid lies between the start and the finish.
    const float finish = end->transform()->position().x;
    for (const char* piece : {"Coin", "Crate", "Debris", "BoostPad", "JumpTrigger"})
      for (GameObject* o : Named(track, piece)) {
        // Both bounds are exclusive, and only the object's position is compared, not its extent.
        EXPECT_GT(o->transform()->position().x, kGridEnd) << piece;
        EXPECT_LT(o->transform()->position().x, finish) << piece;
      }
  }
}

TEST_F(TracksTest, TheFirstForestTrackCarriesTheTutorialTriggersInOrder) {
  const auto* level = AssetDatabase::Get<zk::NormalLevelData>("Forest1");
  ASSERT_NE(level, nullptr);
  GameObject* track = Build(level);
  ASSERT_NE(track, nullptr);
  // Lower than a trigger's position will be, so the first comparison passes and the later ones
  // compare with the trigger before.
  float last = -1e9f;
  for (const char* tag : {"onboardingTrigger0", "onboardingTrigger1", "onboardingTrigger2"}) {
    const auto found = Named(track, tag);
    // Each trigger goes by the same text as name and as tag, and must be there exactly once.
    ASSERT_EQ(found.size(), 1u) << tag;
    EXPECT_EQ(found[0]->tag(), tag);
    auto* box = found[0]->GetComponent<engine::BoxCollider2D>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger());
    EXPECT_GT(found[0]->transform()->position().x, last) << tag;
    last = found[0]->transform()->position().x;
  }
  // The jump and the flip lessons come just before ramps.
  const auto jumps = Named(track, "JumpTrigger");
  ASSERT_GE(jumps.size(), 2u);
  // After the loop, last holds the position of the third trigger. jumps[1] is the second ramp in
  // hierarchy order, so the ramps have to be stored in the order they are met.
  EXPECT_LT(last, jumps[1]->transform()->position().x);
}

// Behind every track: clouds, far hills and near hills on their base, each a looping layer that
// lays its strip out under the race camera and stays behind everything the track draws.
TEST_F(TracksTest, EveryTrackHasItsBackgroundLayersBehindTheTrack) {
  // Set up before the tracks, so the layers have a main camera to lay their tiles out under.
  GameObject* cam = GameObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  cam->transform()->SetPosition({0, 3, -10});
  cam->AddComponent<engine::Camera>()->orthographicSize = 16;
  for (const std::string& name : Tracks()) {
    SCOPED_TRACE(name);
    GameObject* track = Build(name);
    ASSERT_NE(track, nullptr);
    engine::Transform* parallax = track->transform()->Find("Parallax");
    ASSERT_NE(parallax, nullptr);
    std::map<std::string, zk::Parallaxer*> layers;
    // Lower than a layer's sorting value is expected to be, so the first layer sets the mark.
    int frontmost = -1000;
    // The order of the names is part of the check: each layer must sort in front of the one before
    // it.
    for (const char* layerName :
         {"ParallaxClouds", "ParallaxFar", "ParallaxNearBase", "ParallaxNear"}) {
      engine::Transform* layer = parallax->Find(layerName);
      ASSERT_NE(layer, nullptr) << layerName;
      auto* p = layer->gameObject()->GetComponent<zk::Parallaxer>();
      ASSERT_NE(p, nullptr) << layerName;
      // Kept so that the base can be compared with the near hills after the loop.
      layers[layerName] = p;
      EXPECT_TRUE(p->CanParallax()) << layerName;
      EXPECT_TRUE(p->loop) << layerName;
      ASSERT_FALSE(p->parallaxSprites.empty()) << layerName;
      for (const engine::Sprite* piece : p->parallaxSprites) {
        ASSERT_NE(piece, nullptr) << layerName;
        EXPECT_NE(piece->texture(), nullptr) << piece->name();
      }
      EXPECT_GT(p->speed.x, 0.0f);
      EXPECT_LT(p->speed.x, 1.0f) << layerName << ": a layer that follows fully never moves";
      EXPECT_FLOAT_EQ(p->speed.y, 1.0f) << layerName << ": a jump must not lift the hills";
      // Back to front, every layer behind the props (the rearmost draw at -6).
      ASSERT_TRUE(p->UseExplicitSorting);
      EXPECT_GT(p->ExplicitSorting, frontmost) << layerName;
      EXPECT_LT(p->ExplicitSorting, -6) << layerName;
      frontmost = p->ExplicitSorting;
      // The tiles show the layer's pieces and cover the view around the camera, from its left.
      float left = 1e9f, right = -1e9f;
      for (int i = 0; i < layer->childCount(); ++i) {
        GameObject* tile = layer->GetChild(i)->gameObject();
        // A tile waiting to be destroyed is still a child for now and must not count towards the
        // cover.
        if (tile->IsDestroyPending()) continue;
        auto* r = tile->GetComponent<engine::SpriteRenderer>();
        ASSERT_NE(r, nullptr);
        const auto& pieces = p->parallaxSprites;
        // A tile may show only a sprite from its own layer's list.
        EXPECT_NE(std::find(pieces.begin(), pieces.end(), r->sprite()), pieces.end());
        const float x = tile->transform()->position().x;
        left = std::min(left, x);
        // A tile's position is its left edge, and the extents are half sizes: at x = 100 with a
        // half width of 32 and scale 1, the right edge is 164.
        right = std::max(right, x + 2 * r->sprite()->boundsExtents().x * layer->lossyScale().x);
      }
      // With the camera at x = 0, the strip has to reach past -40 on the left and 400 on the
      // right. Only the outermost edges are compared.
      EXPECT_LT(left, -40.0f) << layerName;
      EXPECT_GT(right, 400.0f) << layerName;
    }
    // The base moves with the near hills and reaches up under them without a gap.
    const zk::Parallaxer* near = layers["ParallaxNear"];
    const zk::Parallaxer* base = layers["ParallaxNearBase"];
    EXPECT_EQ(base->speed, near->speed);
    const float baseHeight = 2 * base->parallaxSprites.front()->boundsExtents().y;
    // The top of the base must lie at or above the near hills' offset, by less than one unit. A
    // base at -30 with height 28 ends at -2, which fits hills at -2.5 but not hills at -3.
    EXPECT_GE(base->offsetPosition.y + baseHeight, near->offsetPosition.y);
    EXPECT_LT(base->offsetPosition.y + baseHeight, near->offsetPosition.y + 1.0f);
    EXPECT_GT(baseHeight, 25.0f) << "deep enough for a car high in the air";
    // Removed before the next track is built, so the layers of different tracks do not pile up in
    // one scene.
    engine::Destroy(track);
    engine::Application::Step();
  }
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(TracksTest, CupsAndUnlockOrdersNameRaceableLevels) {
  const auto configs = AssetDatabase::GetAll<zk::GameConfigData>();
  ASSERT_EQ(configs.size(), 1u);
  const zk::GameConfigData& c = *configs.front();
  ASSERT_EQ(c.Cups().size(), 3u);
  std::set<std::string> cupNames;
  for (const zk::CupData* cup : c.Cups()) {
    // Stops here on a missing cup, because the pointer is used right after.
    ASSERT_NE(cup, nullptr);
    cupNames.insert(cup->name());
    EXPECT_GE(cup->LevelCount(), 3) << cup->name();
    EXPECT_LE(cup->LevelCount(), 4) << cup->name();
    for (const zk::LevelData* l : cup->Levels()) {
      ASSERT_NE(l, nullptr) << cup->name();
      EXPECT_NE(AssetDatabase::GetTemplate(l->assetTemplate), nullptr) << l->name();
    }
  }
  std::set<std::string> ordered;
  // A null entry becomes an empty name, so it shows as a difference between the sets instead of a
  // crash.
  for (const zk::CupData* cup : c.CupUnlockOrder()) ordered.insert(cup ? cup->name() : "");
  EXPECT_EQ(ordered, cupNames);

  std::set<std::string> levels, unlockable;
  for (const auto* l : Levels()) levels.insert(l->name());
  for (const zk::LevelData* l : c.SingleRaceUnlockOrder()) unlockable.insert(l ? l->name() : "");
  EXPECT_EQ(unlockable, levels);
  // Sets hide repeats, so the sizes are compared as well; together the two checks mean each level
  // is listed exactly once.
  EXPECT_EQ(c.SingleRaceUnlockOrder().size(), levels.size()) << "a level listed twice";

  // Every place of a full cup field scores, never more than the place before.
  const auto& points = c.CupPointsAwardedForPosition();
  // One place more than the drivers of the hardest setting: with 7 drivers, at least 8 entries are
  // needed.
  ASSERT_GE(points.size(), static_cast<std::size_t>(c.driversHardDifficulty + 1));
  // Read from the back the points must not fall, so from the front they must not rise; 10, 8, 8, 5
  // passes because ties are allowed.
  EXPECT_TRUE(std::is_sorted(points.rbegin(), points.rend()));
  EXPECT_LE(c.driversEasyDifficulty, c.driversMediumDifficulty);
  EXPECT_LE(c.driversMediumDifficulty, c.driversHardDifficulty);
  // Strictly more teams than drivers, so one team is left over even when every driver has a
  // different one.
  EXPECT_GT(c.AvailableTeams().size(), static_cast<std::size_t>(c.driversHardDifficulty));
  // One entry more than the highest number of slots: a maximum of 4 needs 5 costs.
  EXPECT_EQ(c.SlotCosts().size(), static_cast<std::size_t>(c.MaxOwnedSlots() + 1));
}

}  // namespace
