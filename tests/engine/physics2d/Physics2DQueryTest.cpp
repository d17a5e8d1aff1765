/*
 * Places static colliders and checks what rays and point queries report: order, distances, layer
 * filtering and the answer for unusable input. Most tests query right after creating their
 * objects, so a new collider has to be visible before a frame has run. Misses are expressed as a
 * hit that converts to false, a null collider or an empty list, depending on the query. The last
 * test holds the combined query RaycastAllFirst against a plain RaycastAll filtered by hand, which
 * serves as the reference.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/ChainCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::BoxCollider2D;
using engine::GameObject;
using engine::Physics2D;
using engine::RaycastHit2D;

class Physics2DQueryTest : public testing_support::EngineTest {
 protected:
  // A static box without a rigid body, of default size 1 by 1, so its faces lie half a unit from
  // the given centre; the expected distances build on that.
  BoxCollider2D* Box(const char* name, glm::vec2 at, int layer = 0) {
    GameObject* go = GameObject::Create(name);
    go->SetLayer(layer);
    go->transform()->SetPosition({at.x, at.y, 0});
    return go->AddComponent<BoxCollider2D>();
  }
};

TEST_F(Physics2DQueryTest, RaycastAllIsNearestFirstAndHonoursTheLayerMask) {
  // The boxes are created out of order, so a result in creation order would not pass as sorted.
  auto* far = Box("far", {0, -30}, 8);
  auto* near = Box("near", {0, -10}, 9);
  auto* mid = Box("mid", {0, -20}, 8);
  auto hits = Physics2D::RaycastAll({0, 0}, {0, -1});
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].collider, near);
  EXPECT_EQ(hits[1].collider, mid);
  EXPECT_EQ(hits[2].collider, far);
  // The ray stops at the top face of the nearest box: 10 - 0.5 = 9.5.
  EXPECT_NEAR(hits[0].distance, 9.5f, 1e-3f);
  EXPECT_NEAR(hits[0].point.y, -9.5f, 1e-3f);
  EXPECT_NEAR(hits[0].normal.y, 1.0f, 1e-4f);

  // The mask has one bit per layer. Bit 8 admits far and mid and leaves out near on layer 9, so
  // the first hit is now at 20 - 0.5 = 19.5.
  auto ground = Physics2D::RaycastAll({0, 0}, {0, -1}, engine::Mathf::Infinity, 1u << 8);
  ASSERT_EQ(ground.size(), 2u);
  EXPECT_EQ(ground[0].collider, mid);

  auto first = Physics2D::Raycast({0, 0}, {0, -1}, engine::Mathf::Infinity, 1u << 8);
  EXPECT_EQ(first.collider, mid);
  EXPECT_NEAR(first.distance, 19.5f, 1e-3f);
}

TEST_F(Physics2DQueryTest, LimitedAndMissingRaysReportNothing) {
  Box("box", {0, -10});
  struct Case {
    glm::vec2 origin, dir;
    float distance;
  } cases[] = {
      {{0, 0}, {0, -1}, 5.0f},      // too short
      {{0, 0}, {0, 1}, 100.0f},     // wrong way
      {{0, 0}, {0, 0}, 100.0f},     // no direction
      {{NAN, 0}, {0, -1}, 100.0f},  // bad origin
      {{0, 0}, {0, -1}, -1.0f},     // negative length
  };
  for (const auto& c : cases) {
    auto hit = Physics2D::Raycast(c.origin, c.dir, c.distance);
    EXPECT_FALSE(hit);
    // A miss leaves the result at its defaults, so code that reads the fields without testing the
    // hit gets zeros and not stale numbers.
    EXPECT_EQ(hit.point, glm::vec2(0));
    EXPECT_EQ(hit.distance, 0.0f);
    EXPECT_TRUE(Physics2D::RaycastAll(c.origin, c.dir, c.distance).empty());
  }
}

TEST_F(Physics2DQueryTest, RaysWithoutDirectionReportWhatLiesUnderTheirOrigin) {
  auto* box = Box("box", {3, 3});
  auto hit = Physics2D::Raycast({3.2f, 2.9f}, {0, 0});
  EXPECT_EQ(hit.collider, box);
  // A ray without direction acts as a point query: the point is the origin itself, unchanged and
  // hence comparable exactly, and the distance is zero. The box covers 2.5 to 3.5 on both axes.
  EXPECT_EQ(hit.point, glm::vec2(3.2f, 2.9f));
  EXPECT_EQ(hit.distance, 0.0f);
  EXPECT_EQ(Physics2D::RaycastAll({3.2f, 2.9f}, {0, 0}).size(), 1u);
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 0}));
}

TEST_F(Physics2DQueryTest, UnlimitedRaysKeepPrecisionFarAway) {
  Box("box", {3000, -4000});
  auto hit = Physics2D::Raycast({3000, 0}, {0, -1});
  ASSERT_TRUE(hit);
  // Floats near 4000 are about 0.00024 apart, so the tolerance is roughly four steps. A distance
  // computed as a coarse fraction of an enormous ray length could miss it.
  EXPECT_NEAR(hit.distance, 3999.5f, 1e-3f);
}

TEST_F(Physics2DQueryTest, OverlapPointFindsCollidersAndSkipsMaskedOnes) {
  auto* a = Box("a", {0, 0}, 0);
  GameObject::Create("ball")->AddComponent<engine::CircleCollider2D>()->SetRadius(2.0f);
  EXPECT_EQ(Physics2D::OverlapPointAll({0.2f, 0.2f}).size(), 2u);
  EXPECT_EQ(Physics2D::OverlapPoint({0.2f, 0.2f}), a);
  // At x 1.5 the point is outside the box, which ends at 0.5, but inside the ball of radius 2. The
  // ball was given no layer, so finding it through bit 0 shows that layer 0 is the default.
  EXPECT_EQ(Physics2D::OverlapPoint({1.5f, 0}, 1u << 0)->gameObject()->name(), "ball");
  EXPECT_EQ(Physics2D::OverlapPoint({5, 5}), nullptr);
  a->gameObject()->SetLayer(2);  // Ignore Raycast
  // The box already has a shape when its layer changes; the sync carries the new layer over
  // without a frame. Layer 2 is not in the default mask, so just the ball is left.
  Physics2D::SyncTransforms();
  EXPECT_EQ(Physics2D::OverlapPointAll({0.2f, 0.2f}).size(), 1u);
}

TEST_F(Physics2DQueryTest, MovedAndDisabledCollidersFollow) {
  auto* box = Box("box", {0, -10});
  box->transform()->SetPosition({50, -10, 0});
  Frames(1);
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, -1}));
  EXPECT_TRUE(Physics2D::Raycast({50, 0}, {0, -1}));
  box->SetEnabled(false);
  // Unlike the move above, switching the collider off or on is queried at once, with no frame in
  // between.
  EXPECT_FALSE(Physics2D::Raycast({50, 0}, {0, -1}));
  box->SetEnabled(true);
  EXPECT_TRUE(Physics2D::Raycast({50, 0}, {0, -1}));
}

TEST_F(Physics2DQueryTest, RaycastAllFirstMatchesTheFilteredFullCastToTheBit) {
  // Bumpy ground (a chain crossed more than once by some rays), a platform, colliders of other
  // layers above and far below it (one a trigger, one on the ignored layer), and a ground box
  // hidden under the chain: the first ground hit and its numbers depend on all of them.
  constexpr int kGround = 8, kPlatform = 9, kOther = 10, kIgnore = 2;
  GameObject* chainGo = GameObject::Create("chain");
  chainGo->SetLayer(kGround);
  // The chain doubles back between x 3.3 and 4.7, so a vertical line at x 4 crosses it three
  // times; the nearest crossing has to win.
  chainGo->AddComponent<engine::ChainCollider2D>()->SetPoints({{-20.0f, -3.1f},
                                                               {-7.3f, -1.7f},
                                                               {-2.9f, -6.3f},
                                                               {-1.1f, -0.4f},
                                                               {4.7f, -8.9f},
                                                               {3.3f, -2.2f},
                                                               {13.7f, -4.05f},
                                                               {21.0f, -3.3f}});
  Box("platform", {6.1f, -1.3f}, kPlatform);
  Box("wheel", {-6.6f, 0.9f}, kOther);
  Box("under", {1.7f, -31.3f}, kGround);
  Box("deep", {-2.2f, -417.7f}, kOther)->SetIsTrigger(true);
  Box("ignored", {8.4f, -9123.4f}, kIgnore)->transform()->SetLocalScale({30.0f, 1.0f, 1.0f});
  GameObject* wideGo = GameObject::Create("wide");
  wideGo->SetLayer(kOther);
  wideGo->transform()->SetPosition({0.0f, -77.7f, 0.0f});
  wideGo->AddComponent<BoxCollider2D>()->SetSize({9.0f, 0.5f});
  // Two masks are at work: a ray's layers decide what the cast can meet, and pick decides which of
  // those hits may be returned. A wheel in front of the ground is met but passed over.
  const std::uint32_t pick = (1u << kGround) | (1u << kPlatform);

  struct Ray {
    float distance;
    std::uint32_t layers;
  };
  const Ray rays[] = {
      {engine::Mathf::Infinity, Physics2D::DefaultRaycastLayers},  // the driving probes
      {engine::Mathf::Infinity, Physics2D::AllLayers},
      {engine::Mathf::Infinity, 1u << kGround},
      {50.0f, Physics2D::DefaultRaycastLayers},
      {3.0f, Physics2D::DefaultRaycastLayers},
  };
  int hits = 0;
  for (const Ray& ray : rays)
    for (float x = -21.0f; x <= 22.0f; x += 0.37f)
      for (glm::vec2 dir : {glm::vec2(0, -1), glm::vec2(0.31f, -0.95f), glm::vec2(0, 0)}) {
        const glm::vec2 origin(x, 2.3f);
        RaycastHit2D want;
        // RaycastAll sorts by distance, so the first hit on a picked layer is the nearest one;
        // without such a hit, want stays false.
        for (const RaycastHit2D& h : Physics2D::RaycastAll(origin, dir, ray.distance, ray.layers))
          if ((pick >> h.collider->gameObject()->layer()) & 1u) {
            want = h;
            break;
          }
        const RaycastHit2D got =
            Physics2D::RaycastAllFirst(origin, dir, ray.distance, ray.layers, pick);
        SCOPED_TRACE(testing::Message() << "x " << x << " dir " << dir.x << " length "
                                        << ray.distance << " layers " << ray.layers);
        // Both must agree on hit or miss before the fields are compared; a disagreement ends the
        // test at this ray.
        ASSERT_EQ(static_cast<bool>(got), static_cast<bool>(want));
        if (!want) continue;
        ++hits;
        EXPECT_EQ(got.collider, want.collider);
        EXPECT_EQ(got.point, want.point);  // exactly, not nearly
        EXPECT_EQ(got.distance, want.distance);
        EXPECT_EQ(got.normal, want.normal);
        EXPECT_EQ(got.fraction, want.fraction);
      }
  // Misses skip the comparison, so this count makes sure that the loop did not pass by hitting
  // next to nothing.
  EXPECT_GT(hits, 200);
}

}  // namespace
