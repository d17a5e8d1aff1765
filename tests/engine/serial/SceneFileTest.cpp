/*
 * Checks that scene text becomes live objects, and that faulty text yields errors naming the file,
 * the path and the reason while the sound parts are still built. The fixture writes a small asset
 * folder, and the tests hand JSON to Load, which keeps the scene and its errors for the checks
 * that follow. Probe and Palette, registered in TestTypes.cpp, supply the fields to be read. Later
 * tests cover the same data made in other ways: from a template, by copying a live object, and
 * from data asset files.
 */
#include "engine/serial/SceneFile.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/serial/AssetDatabase.h"
#include "tests/engine/serial/TestTypes.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDir.h"

namespace {

using serial_test::Probe;

// The files are written in the constructor, which gtest runs before SetUp, so they are on disk
// before any set-up step can look for them.
class SceneFileTest : public testing_support::EngineTest {
 protected:
  SceneFileTest() {
    // A layer's number is its place in this list, empty names included: "UI" is 5 and "Ground" is
    // 8. The tests below compare with that 8, so adding or removing an entry breaks them.
    dir.Write("settings/project.json",
              R"({"layers": ["Default", "", "", "", "", "UI", "", "", "Ground"]})");
    // Assets are named by their file, so "Night" here means Night.json. The two files also cover
    // both ways to write a colour, a hex string and an array of numbers.
    dir.Write("data/Palette/Sunny.json", R"({"main": "#FFCC00", "related": ["Night"]})");
    dir.Write("data/Palette/Night.json", R"({"main": [0, 0, 0.5, 1]})");
    // The component's peer is its own id, 2. An instance must therefore end up pointing at its own
    // Probe, which the template and copy tests check.
    dir.Write("templates/Coin.json", R"({
      "name": "Coin", "id": 1, "layer": "Ground",
      "components": [{"type": "Probe", "id": 2, "count": 5, "peer": 2}],
      "children": [{"name": "Shine", "id": 3}]
    })");
    assetsDir = dir.path();
  }

  // The text comes from memory, and "test.json" is just the label that errors carry. Each call
  // replaces the errors of the one before.
  engine::Scene* Load(const std::string& text) {
    scene = engine::SceneManager::CreateScene("test");
    loadErrors = engine::BuildSceneFromText(*scene, text, "test.json");
    return scene;
  }
  // Joins the errors one to a line, so that a failed check on their number also shows what they
  // were.
  std::string ErrorText() const {
    std::string all;
    for (auto& e : loadErrors) all += e.ToString() + "\n";
    return all;
  }

  testing_support::TempDir dir;
  engine::Scene* scene = nullptr;
  engine::LoadErrors loadErrors;
};

// The root's peer, target and anchor use ids 11 and 2, which appear only later in the text, inside
// the child. They can resolve only if references are settled after the whole tree has been read.
TEST_F(SceneFileTest, ReadsEveryKindOfField) {
  Load(R"({"objects": [
    {"name": "Root", "id": 1, "tag": "Player", "layer": "Ground",
     "transform": {"position": [1, 2, 0], "rotation": 90, "scale": [2, 2, 1]},
     "components": [{"type": "Probe", "id": 10, "count": 3, "speed": 1.5, "flag": true,
                     "text": "hi", "size": "Big", "offset": [1, 2, 3], "tint": "#FF000080",
                     "points": [{"label": "a", "at": [1, 2]}, {"label": "b"}],
                     "limit": 7, "peer": 11, "target": 2, "anchor": 2, "palette": "Sunny",
                     "spawn": "Coin"}],
     "children": [{"name": "Child", "id": 2, "active": false,
                   "components": [{"type": "Probe", "id": 11, "enabled": false}]}]}
  ]})");
  // An assertion rather than an expectation, since the checks below follow pointers that a failed
  // load could leave null.
  ASSERT_TRUE(loadErrors.empty()) << ErrorText();
  engine::GameObject* root = engine::GameObject::Find("Root");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->tag(), "Player");
  EXPECT_EQ(root->layer(), 8);
  EXPECT_NEAR(root->transform()->eulerAngles().z, 90.0f, 1e-3);
  auto* p = root->GetComponent<Probe>();
  EXPECT_EQ(p->count, 3);
  EXPECT_FLOAT_EQ(p->speed, 1.5f);
  EXPECT_TRUE(p->flag);
  EXPECT_EQ(p->text, "hi");
  EXPECT_EQ(p->size, serial_test::Size::Big);
  EXPECT_EQ(p->offset, glm::vec3(1, 2, 3));
  // The last two hex digits are the alpha: 80 is 128, so 128 / 255, about 0.502.
  EXPECT_NEAR(p->tint.a, 128 / 255.0f, 1e-6);
  ASSERT_EQ(p->points.size(), 2u);
  EXPECT_EQ(p->points[0].at, glm::vec2(1, 2));
  // This point gives no "at", which is allowed: a field left out is no error.
  EXPECT_EQ(p->points[1].label, "b");
  EXPECT_EQ(p->limit, 7);
  engine::GameObject* child = root->transform()->GetChild(0)->gameObject();
  EXPECT_FALSE(child->activeSelf());
  EXPECT_EQ(p->peer, child->GetComponent<Probe>());
  EXPECT_FALSE(p->peer->enabled());
  EXPECT_EQ(p->target.get(), child);
  EXPECT_EQ(p->anchor, child->transform());  // an object id stands for its component
  ASSERT_NE(p->palette, nullptr);
  EXPECT_EQ(p->palette->name(), "Sunny");
  ASSERT_EQ(p->palette->related.size(), 1u);
  EXPECT_EQ(p->palette->related[0]->name(), "Night");
  ASSERT_NE(p->spawn, nullptr);
  EXPECT_EQ(p->spawn->name(), "Coin");
}

// One faulty text and the first error it must give. The path is compared whole, and an empty one
// stands for the document itself; the reason need only occur somewhere in the message.
struct BadCase {
  const char* name;
  const char* text;
  const char* path;
  const char* reason;
};

class SceneFileBadInputTest : public SceneFileTest,
                              public ::testing::WithParamInterface<BadCase> {};

TEST_P(SceneFileBadInputTest, NamesFilePathAndReason) {
  const BadCase c = GetParam();
  Load(c.text);
  ASSERT_FALSE(loadErrors.empty()) << c.name;
  // Only the first error is examined, so a case may give more than one without failing.
  const std::string first = loadErrors.front().ToString();
  EXPECT_NE(first.find("test.json"), std::string::npos) << first;
  EXPECT_EQ(loadErrors.front().path, c.path) << first;
  EXPECT_NE(loadErrors.front().reason.find(c.reason), std::string::npos) << first;
}

// Paths count array entries from zero. In "wrong ref type" the faulty peer sits in the second
// object, hence /objects/1; id 1 does exist there, but it belongs to an object with no Probe.
INSTANTIATE_TEST_SUITE_P(
    Cases, SceneFileBadInputTest,
    ::testing::Values(
        BadCase{"malformed", R"({"objects": [ {"name": )", "", "not valid JSON"},
        BadCase{"no objects", R"({"things": []})", "/things", "unknown field"},
        BadCase{"unknown type", R"({"objects": [{"components": [{"type": "Nope"}]}]})",
                "/objects/0/components/0/type", "unknown component type"},
        BadCase{"unknown field",
                R"({"objects": [{"components": [{"type": "Probe", "cuont": 1}]}]})",
                "/objects/0/components/0/cuont", "unknown field"},
        BadCase{"wrong type", R"({"objects": [{"components": [{"type": "Probe", "count": "3"}]}]})",
                "/objects/0/components/0/count", "expected an integer"},
        BadCase{"vector size",
                R"({"objects": [{"components": [{"type": "Probe", "offset": [1]}]}]})",
                "/objects/0/components/0/offset", "expected 3 numbers"},
        BadCase{"dangling ref", R"({"objects": [{"components": [{"type": "Probe", "peer": 99}]}]})",
                "/objects/0/components/0/peer", "does not resolve"},
        BadCase{"wrong ref type",
                R"({"objects": [{"id": 1}, {"components": [{"type": "Probe", "peer": 1}]}]})",
                "/objects/1/components/0/peer", "wrong type"},
        BadCase{"unknown asset",
                R"({"objects": [{"components": [{"type": "Probe", "palette": "Rainbow"}]}]})",
                "/objects/0/components/0/palette", "unknown asset"},
        BadCase{"unknown layer", R"({"objects": [{"layer": "Lava"}]})", "/objects/0/layer",
                "unknown layer"},
        BadCase{"enum name",
                R"({"objects": [{"components": [{"type": "Probe", "size": "Huge"}]}]})",
                "/objects/0/components/0/size", "unknown value"},
        BadCase{"duplicate id", R"({"objects": [{"id": 1}, {"id": 1}]})", "/objects/1/id",
                "used twice"},
        BadCase{"unknown template", R"({"objects": [{"template": "Ghost"}]})",
                "/objects/0/template", "unknown template"}),
    [](const ::testing::TestParamInfo<BadCase>& param) {
      // Gtest accepts only letters, digits and underscores in these names, so "wrong ref type"
      // becomes "wrong_ref_type". The names must also differ from each other.
      std::string n = param.param.name;
      for (auto& ch : n)
        if (ch == ' ') ch = '_';
      return n;
    });

// The two errors are the unknown type "Nope" and the text given for count. A bad component doesn't
// stop its neighbour, and a bad field doesn't stop its component: Bad still gets a Probe, whose
// count keeps its default 0.
TEST_F(SceneFileTest, BadPartsAreSkippedTheRestIsBuilt) {
  Load(R"({"objects": [{"name": "Good", "components": [{"type": "Probe", "count": 2}]},
                       {"name": "Bad", "components": [{"type": "Nope"}, {"type": "Probe", "count": "x"}]}]})");
  EXPECT_EQ(loadErrors.size(), 2u) << ErrorText();
  ASSERT_NE(engine::GameObject::Find("Good"), nullptr);
  EXPECT_EQ(engine::GameObject::Find("Good")->GetComponent<Probe>()->count, 2);
  ASSERT_NE(engine::GameObject::Find("Bad"), nullptr);
  EXPECT_EQ(engine::GameObject::Find("Bad")->GetComponent<Probe>()->count, 0);
}

// The Probe entry here has no id, yet it changes the Probe that the template brings instead of
// adding another, which is why exactly one is expected at the end.
TEST_F(SceneFileTest, TemplateInstancesWithOverrides) {
  Load(R"({"objects": [{"template": "Coin", "name": "Gold", "transform": {"position": [5, 0, 0]},
                        "components": [{"type": "Probe", "speed": 2}]}]})");
  ASSERT_TRUE(loadErrors.empty()) << ErrorText();
  engine::GameObject* gold = engine::GameObject::Find("Gold");
  ASSERT_NE(gold, nullptr);
  auto* p = gold->GetComponent<Probe>();
  EXPECT_EQ(p->count, 5);        // from the template
  EXPECT_FLOAT_EQ(p->speed, 2);  // overridden
  EXPECT_EQ(p->peer, p);         // the template's own reference
  EXPECT_EQ(gold->transform()->position().x, 5.0f);
  EXPECT_EQ(gold->GetComponents<Probe>().size(), 1u);
  EXPECT_NE(gold->transform()->Find("Shine"), nullptr);
}

TEST_F(SceneFileTest, InstantiateTemplateAndLiveCopy) {
  engine::Template* coin = engine::AssetDatabase::GetTemplate("Coin");
  ASSERT_NE(coin, nullptr);
  auto* holder = engine::GameObject::Create("Holder");
  // Returns the Probe of the new instance, already placed under the holder and awake.
  Probe* a = engine::InstantiateAs<Probe>(coin, holder->transform());
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->transform()->parent(), holder->transform());
  EXPECT_TRUE(a->awakeCalled());

  // A live copy: references inside the copy move to the copy, outside ones stay.
  a->target = engine::Ref<engine::GameObject>(holder);
  a->points = {{"p", {3, 4}}};
  a->limit = 9;
  a->gameObject()->SetLayer(8);
  // Copying a component copies its whole object, children included, and returns the matching
  // component of the copy. The values set just above differ from the template's, so they show that
  // the live state is copied, not the template read again.
  Probe* b = engine::Instantiate(a);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(b, a);
  EXPECT_EQ(b->name(), "Coin(Clone)");
  EXPECT_EQ(b->peer, b);
  EXPECT_EQ(b->target.get(), holder);
  EXPECT_EQ(b->count, 5);
  EXPECT_EQ(b->points.size(), 1u);
  EXPECT_EQ(b->limit, 9);
  EXPECT_EQ(b->gameObject()->layer(), 8);
  EXPECT_NE(b->transform()->Find("Shine"), nullptr);
  // Just a and b: the loaded template's own Probe must not be counted as part of the scene.
  EXPECT_EQ(engine::FindObjectsOfType<Probe>().size(), 2u);
}

// Broken.json gives two errors, as reading goes on after a bad field; NotJson.json and the folder
// with no matching type give one each, which makes four.
TEST_F(SceneFileTest, DataAssetErrorsAreReported) {
  testing_support::TempDir bad;
  bad.Write("data/Palette/Broken.json", R"({"main": 5, "extra": 1})");
  bad.Write("data/Palette/NotJson.json", R"({)");
  bad.Write("data/Unknown/Thing.json", R"({})");
  const auto errs = engine::AssetDatabase::LoadAll(bad.path() + "/data");
  ASSERT_EQ(errs.size(), 4u);
  std::string all;
  for (auto& e : errs) all += e.ToString() + "\n";
  EXPECT_NE(all.find("Broken.json: /main: expected a colour"), std::string::npos) << all;
  EXPECT_NE(all.find("Broken.json: /extra: unknown field"), std::string::npos) << all;
  EXPECT_NE(all.find("NotJson.json: /: not valid JSON"), std::string::npos) << all;
  EXPECT_NE(all.find("unknown data asset type \"Unknown\""), std::string::npos) << all;
  // The broken asset still exists with its defaults; nothing else was lost.
  EXPECT_NE(engine::AssetDatabase::Get<serial_test::Palette>("Broken"), nullptr);
  // Sunny comes from the fixture's own folder, so loading a second folder adds to the assets
  // already there.
  EXPECT_NE(engine::AssetDatabase::Get<serial_test::Palette>("Sunny"), nullptr);
}

}  // namespace
