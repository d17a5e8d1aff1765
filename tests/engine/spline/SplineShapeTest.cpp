#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/physics2d/ChainCollider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/serial/SceneFile.h"
#include "engine/spline/SplineShape.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Spline;

Spline Line(std::initializer_list<glm::vec3> pts, bool open) {
  Spline s;
  for (auto& p : pts) s.points.push_back({p, {}, {}});
  s.isOpenEnded = open;
  return s;
}

TEST(SplineTest, SamplesCubicSegmentsAtAProgress) {
  Spline s = Line({{0, 0, 0}, {10, 0, 0}, {20, 10, 0}}, true);
  EXPECT_EQ(s.SegmentCount(), 2);
  EXPECT_EQ(s.Evaluate(0.0f), glm::vec3(0, 0, 0));
  EXPECT_EQ(s.Evaluate(0.5f), glm::vec3(10, 0, 0));
  EXPECT_EQ(s.Evaluate(1.0f), glm::vec3(20, 10, 0));
  EXPECT_EQ(s.Evaluate(7.0f), glm::vec3(20, 10, 0));  // clamped
  EXPECT_EQ(s.Evaluate(NAN), glm::vec3(0, 0, 0));
  // Tangents bend the curve: a bump up between two flat points.
  s.SetRightTangent(0, {0, 6, 0});
  s.SetLeftTangent(1, {0, 6, 0});
  EXPECT_NEAR(s.EvaluateSegment(0, 0.5f).y, 4.5f, 1e-5f);  // 3/4 of the control height
  EXPECT_EQ(s.Sample(4).size(), 9u);
  Spline closed = Line({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, false);
  EXPECT_EQ(closed.SegmentCount(), 3);
  EXPECT_EQ(closed.Sample(2).size(), 6u);
  EXPECT_EQ(closed.Evaluate(1.0f), glm::vec3(0, 0, 0));
  EXPECT_TRUE(Spline().Sample(4).empty());
}

class SplineShapeTest : public testing_support::EngineTest {
 protected:
  static double Area(const engine::ShapeMesh& m) {
    double area = 0;
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
      const glm::vec3 a = m.vertices[m.indices[i]], b = m.vertices[m.indices[i + 1]],
                      c = m.vertices[m.indices[i + 2]];
      const double t = 0.5 * ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
      EXPECT_GE(t, -1e-6);  // counter-clockwise
      area += t;
    }
    return area;
  }
  static void ExpectUvsInOneRepeat(const engine::ShapeMesh& m) {
    ASSERT_EQ(m.uvs.size(), m.vertices.size());
    for (const glm::vec2& uv : m.uvs) {
      EXPECT_GE(uv.x, -1e-4f);
      EXPECT_LE(uv.x, 1.0f + 1e-4f);
      EXPECT_GE(uv.y, -1e-4f);
      EXPECT_LE(uv.y, 1.0f + 1e-4f);
    }
  }
};

TEST_F(SplineShapeTest, GroundGetsACleanChainAndMeshes) {
  auto* go = engine::GameObject::Create("ground");
  auto* shape = go->AddComponent<engine::SplineShape>();
  // Repeated and nearly repeated points, as hand-placed tracks have them.
  shape->spline() = Line({{0, 0, 0}, {0, 0, 0}, {10, 2, 0}, {10.0001f, 2, 0}, {20, 0, 0}}, true);
  shape->samplesPerSegment = 4;
  shape->RefreshShape();
  auto* chain = go->GetComponent<engine::ChainCollider2D>();
  ASSERT_NE(chain, nullptr);
  EXPECT_EQ(chain->shapeCount() + 0, 0);  // built on the next step or query
  auto hit = engine::Physics2D::Raycast({10, 50}, {0, -1});
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit.point.y, 2.0f, 1e-3f);
  const auto& edge = shape->edgePoints();
  for (std::size_t i = 1; i < edge.size(); ++i)
    EXPECT_GT(glm::length(edge[i] - edge[i - 1]), 0.01f);
  EXPECT_EQ(edge.size(), 9u);  // 2 real segments x 4, plus the end

  // The fill covers exactly the area under the edge, down to fillDepth below its lowest point,
  // cut so that no triangle's texture coordinates leave one repeat of the texture.
  float low = edge[0].y;
  for (auto& p : edge) low = std::min(low, p.y);
  const float bottom = low - shape->fillDepth;
  double expected = 0;
  for (std::size_t i = 1; i < edge.size(); ++i)
    expected += (edge[i].x - edge[i - 1].x) * ((edge[i].y + edge[i - 1].y) / 2 - bottom);
  EXPECT_NEAR(Area(shape->fillMesh()), expected, 1e-2);
  ExpectUvsInOneRepeat(shape->fillMesh());
  const auto& strip = shape->edgeMesh();
  ExpectUvsInOneRepeat(strip);
  EXPECT_GT(Area(strip), 0.9 * 20.0 * shape->edgeWidth);  // about its length times its width
  EXPECT_GT(strip.vertices[0].y, edge[0].y);              // the first row lies above the edge
  EXPECT_TRUE(errors.empty());
}

// A wavy track sampled finely: the fill is still exact, and the ground below the lowest point of
// each texture repeat is a block of large triangles (a renderer can treat whole screen tiles as
// covered), not one sliver per sample.
TEST_F(SplineShapeTest, GroundBelowTheEdgeIsFilledInLargeBlocks) {
  auto* go = engine::GameObject::Create("ground");
  auto* shape = go->AddComponent<engine::SplineShape>();
  shape->spline() = Line({{0, 0, 0}, {7, 3, 0}, {15, -1, 0}, {26, 2, 0}, {40, 0, 0}}, true);
  shape->spline().SetRightTangent(0, {3, 3, 0});
  shape->spline().SetLeftTangent(2, {-3, 2, 0});
  shape->samplesPerSegment = 40;
  shape->fillDepth = 20;
  shape->RefreshShape();
  const auto& edge = shape->edgePoints();
  float low = edge[0].y;
  for (auto& p : edge) low = std::min(low, p.y);
  const float bottom = low - shape->fillDepth;
  double expected = 0;
  for (std::size_t i = 1; i < edge.size(); ++i)
    expected += (edge[i].x - edge[i - 1].x) * ((edge[i].y + edge[i - 1].y) / 2 - bottom);
  const engine::ShapeMesh& fill = shape->fillMesh();
  EXPECT_NEAR(Area(fill), expected, 1e-2);
  ExpectUvsInOneRepeat(fill);
  double inLarge = 0;  // area in triangles bigger than one square unit
  for (std::size_t i = 0; i + 2 < fill.indices.size(); i += 3) {
    const glm::vec3 a = fill.vertices[fill.indices[i]], b = fill.vertices[fill.indices[i + 1]],
                    c = fill.vertices[fill.indices[i + 2]];
    const double t = 0.5 * ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
    if (t > 1.0) inLarge += t;
  }
  EXPECT_GT(inLarge, 0.7 * expected);
}

TEST_F(SplineShapeTest, ClosedShapesFillTheirInside) {
  auto* shape = engine::GameObject::Create("rock")->AddComponent<engine::SplineShape>();
  shape->spline() = Line({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, false);
  shape->samplesPerSegment = 1;
  shape->RefreshShape();
  const double area = Area(shape->fillMesh());
  EXPECT_NEAR(area, 100.0, 1e-3);
  EXPECT_TRUE(engine::GameObject::Find("rock")->GetComponent<engine::ChainCollider2D>()->loop());
}

}  // namespace

namespace {

// Ground data that can't be built is refused where it is read, naming the file and the path, and
// builds nothing (no chain, no meshes) instead of crashing or slowing the race: too few points,
// all in one place, coordinates out of range, a tiny texture. A zero-length edge is reported too
// but still builds, cleaned.
class SplineShapeDataTest : public testing_support::EngineTest {};

TEST_F(SplineShapeDataTest, BadGroundIsRefusedWithTheFileAndPath) {
  struct Case {
    const char* name;
    std::string points;
    std::string extra;
    const char* reason;
    bool builds = false;
  };
  auto pt = [](const char* x, const char* y) {
    return std::string(R"({"position": [)") + x + ", " + y + ", 0]}";
  };
  const std::string flat = pt("0", "0") + "," + pt("10", "0") + "," + pt("20", "0");
  const Case cases[] = {
      {"no points", "", "", "at least 2 points"},
      {"one point", pt("0", "0"), "", "at least 2 points"},
      {"all in one place", pt("5", "5") + "," + pt("5", "5") + "," + pt("5", "5"), "",
       "in different places"},
      {"a zero-length edge", pt("0", "0") + "," + pt("10", "0") + "," + pt("10", "0"), "",
       "zero-length edge", true},
      {"huge coordinates", pt("0", "0") + "," + pt("1e30", "0"), "", "finite position"},
      {"overflowing coordinates", pt("0", "0") + "," + pt("1e39", "0"), "", "finite position"},
      {"a tiny edge texture", flat, R"(, "edgeTextureLength": 1e-5)", "edgeTextureLength"},
      {"a tiny fill texture", flat, R"(, "fillTextureScale": 1e-5)", "fillTextureScale"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Scene* scene = engine::SceneManager::CreateScene(c.name);
    const std::string text = R"({"objects": [{"name": "Ground", "components": [
        {"type": "SplineShape", "edgeWidth": 1.6)" +
                             c.extra + R"(, "spline": {"isOpenEnded": true, "points": [)" +
                             c.points + "]}}]}]}";
    const auto problems = engine::BuildSceneFromText(*scene, text, "LevelBroken.json");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].file, "LevelBroken.json");
    EXPECT_EQ(problems[0].path, "/objects/0/components/0/spline");
    EXPECT_NE(problems[0].reason.find(c.reason), std::string::npos) << problems[0].reason;
    auto* shape = engine::FindObjectOfType<engine::SplineShape>();
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->edgePoints().empty(), !c.builds);
    EXPECT_EQ(shape->fillMesh().triangleCount() + shape->edgeMesh().triangleCount() == 0,
              !c.builds);
    engine::SceneManager::UnloadAll();
    Frames(1);
  }
}

}  // namespace
