/*
 * Feeds collider components awkward outlines and checks which solver shapes come out and how they
 * behave. Points go in through the setters, a frame or an explicit sync brings the physics world
 * up to date, and the tests then read shape counts, overlaps, ray hits or the resting place of a
 * ball. Cutting a concave outline into convex pieces is also checked directly on PolygonGeometry,
 * apart from the world.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/ChainCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/EdgeCollider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/PolygonCollider2D.h"
#include "engine/physics2d/PolygonGeometry.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::GameObject;

class ColliderShapeTest : public testing_support::EngineTest {};

// The solver aborts on degenerate shapes: each of these must be cleaned or dropped quietly.
TEST_F(ColliderShapeTest, DegenerateShapesAreDroppedOrCleanedInsteadOfAborting) {
  auto* flatBox = GameObject::Create("flat")->AddComponent<engine::BoxCollider2D>();
  flatBox->SetSize({1, 0});
  auto* dot = GameObject::Create("dot")->AddComponent<engine::CircleCollider2D>();
  dot->SetRadius(0);
  auto* line = GameObject::Create("line")->AddComponent<engine::PolygonCollider2D>();
  // Four points on one line enclose no area, so no polygon remains.
  line->SetPoints({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
  auto* dupes = GameObject::Create("dupes")->AddComponent<engine::PolygonCollider2D>();
  // Repeated and nearly repeated corners and the NaN point have to go; what remains is the unit
  // square.
  dupes->SetPoints({{0, 0}, {0, 0}, {1, 0}, {1, 0.0001f}, {1, 1}, {NAN, 3}, {0, 1}, {0, 1}});
  auto* chain = GameObject::Create("chain")->AddComponent<engine::ChainCollider2D>();
  // Cleaning leaves three points: (0.001, 0) is too close to (0, 0), the second (1, 0) is a
  // repeat, (2.0001, 0.5) is too close to (2, 0.5), and the infinite point is dropped.
  chain->SetPoints(
      {{0, 0}, {0.001f, 0}, {1, 0}, {1, 0}, {2, 0.5f}, {2.0001f, 0.5f}, {INFINITY, 0}});
  auto* lonely = GameObject::Create("lonely")->AddComponent<engine::ChainCollider2D>();
  lonely->SetPoints({{0, 0}, {0.001f, 0}});
  auto* loop = GameObject::Create("loop")->AddComponent<engine::ChainCollider2D>();
  // The last point repeats the first, so just two distinct points remain, too few to close a loop.
  loop->SetPoints({{0, 0}, {1, 0}, {0, 0}}, true);
  auto* edge = GameObject::Create("edge")->AddComponent<engine::EdgeCollider2D>();
  edge->SetPoints({{0, 0}, {0, 0}});
  Frames(2);
  EXPECT_EQ(flatBox->shapeCount(), 0);
  EXPECT_EQ(dot->shapeCount(), 0);
  EXPECT_EQ(line->shapeCount(), 0);
  EXPECT_GE(dupes->shapeCount(), 1);
  EXPECT_EQ(chain->shapeCount(), 1);
  EXPECT_EQ(chain->cleanedPoints().size(), 3u);
  EXPECT_EQ(lonely->shapeCount(), 0);
  EXPECT_EQ(loop->shapeCount(), 0);
  EXPECT_EQ(edge->shapeCount(), 0);
  EXPECT_TRUE(errors.empty());
}

TEST_F(ColliderShapeTest, ChainsAreSolidBelowWhicheverWayTheyRun) {
  for (bool leftToRight : {true, false}) {
    GameObject* go = GameObject::Create("ground");
    std::vector<glm::vec2> pts{{-10, 0}, {0, 1}, {10, 0}};
    // The same ridge is given in the opposite order; a one-sided chain takes its solid side from
    // the point order, so the collider has to compensate.
    if (!leftToRight) std::reverse(pts.begin(), pts.end());
    go->AddComponent<engine::ChainCollider2D>()->SetPoints(pts);
    GameObject* ball = GameObject::Create("ball");
    ball->transform()->SetPosition({5, 5, 0});
    auto* rb = ball->AddComponent<engine::Rigidbody2D>();
    ball->AddComponent<engine::CircleCollider2D>();
    Frames(100);
    // At x 5 the ridge is halfway between heights 1 and 0, so the surface is at 0.5 and the ball's
    // radius adds another 0.5. The tolerance leaves room for a little rolling down the slope.
    EXPECT_NEAR(rb->position().y, 0.5f + 0.5f, 0.1f) << leftToRight;
    auto down = engine::Physics2D::Raycast({-5, 10}, {0, -1});
    EXPECT_GT(down.normal.y, 0.9f);
    // Both objects go before the next pass, otherwise the first ground could hold up the second
    // ball and hide a chain that faces the wrong way.
    engine::DestroyImmediate(go);
    engine::DestroyImmediate(ball);
  }
}

TEST_F(ColliderShapeTest, ConcavePolygonsCoverTheirAreaOnly) {
  auto* l = GameObject::Create("L")->AddComponent<engine::PolygonCollider2D>();
  l->SetPoints({{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}});  // clockwise L
  // No frame runs in this test, so the new shape is brought into the world by hand before the
  // point tests.
  engine::Physics2D::SyncTransforms();
  EXPECT_TRUE(l->OverlapPoint({0.5f, 1.5f}));
  EXPECT_TRUE(l->OverlapPoint({1.5f, 0.5f}));
  EXPECT_FALSE(l->OverlapPoint({1.5f, 1.5f}));
  double area = 0;
  for (auto& piece : engine::PolygonGeometry::ConvexPieces(l->points(), 8)) {
    EXPECT_LE(piece.size(), 8u);
    // The outline runs clockwise, which gives a negative signed area; the pieces must come out
    // counter-clockwise, hence positive.
    EXPECT_GT(engine::PolygonGeometry::SignedArea(piece), 0);
    area += engine::PolygonGeometry::SignedArea(piece);
  }
  // A 2 by 2 square less its 1 by 1 notch is 3. Pieces that overlapped would sum to more, and a
  // plain convex hull would give 3.5.
  EXPECT_NEAR(area, 3.0, 1e-5);
}

}  // namespace
