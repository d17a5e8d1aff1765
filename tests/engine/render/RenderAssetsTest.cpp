/*
 * These tests check that asset files turn into usable objects even when their contents are wrong,
 * and that a whole scene loads from files and answers input. The first writes small JSON files to
 * a temporary folder, loads them through AssetDatabase and then draws one result. The last works
 * on the project's real assets folder instead, so it depends on object names in that scene.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/SceneManager.h"
#include "engine/input/InputInjector.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/serial/AssetDatabase.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace {

namespace fs = std::filesystem;

class RenderAssetsTest : public render_test::RenderTest {
 protected:
  void Write(const fs::path& p, const std::string& text) {
    // The folders come first because an ofstream does not create them.
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
  }
};

TEST_F(RenderAssetsTest, BadSpriteAndMaterialFilesRecoverQuietly) {
  const fs::path dir = fs::temp_directory_path() / "zk_render_assets";
  // Files left by an earlier run that stopped midway would be loaded too and could change the
  // problem count.
  fs::remove_all(dir);
  Write(dir / "Sprite/Missing.json", R"({"texture": "art/none.png"})");
  Write(dir / "Sprite/BadRect.json", R"({"rect": [1, 2], "pixelsPerUnit": -3})");
  Write(dir / "Material/Odd.json",
        R"({"shader": "Glow", "properties": [{"name": "_Alpha"}, {"name": "_X", "float": 2}]})");
  const auto problems = engine::AssetDatabase::LoadAll(dir.string());
  EXPECT_EQ(problems.size(), 4u);  // rect, pixelsPerUnit, shader, the property without a value
  auto* missing = engine::AssetDatabase::Get<engine::Sprite>("Missing");
  ASSERT_NE(missing, nullptr);
  auto* bad = engine::AssetDatabase::Get<engine::Sprite>("BadRect");
  ASSERT_NE(bad, nullptr);
  EXPECT_EQ(bad->pixelsPerUnit(), 100.0f);
  auto* odd = engine::AssetDatabase::Get<engine::Material>("Odd");
  ASSERT_NE(odd, nullptr);
  EXPECT_EQ(odd->shader(), engine::Shader::Sprite);
  EXPECT_EQ(odd->GetFloat("_X"), 2.0f);

  // A sprite whose picture is missing draws nothing and the frame goes on.
  MakeCamera();
  auto* go = engine::GameObject::Create("S");
  go->AddComponent<engine::SpriteRenderer>()->SetSprite(missing);
  // Cleared so that the count below covers only what the two frames report.
  errors.clear();
  Frames(2);
  EXPECT_EQ(errors.size(), 1u);  // reported once, when first drawn
  EXPECT_TRUE(render_test::Near(ReadBack()->GetPixel(32, 32), engine::Color::black()));
  fs::remove_all(dir);
}

TEST_F(RenderAssetsTest, SpriteRectanglesAreCutToTheirPicture) {
  // The rectangle would end at x 6 + 20 = 26, so its width is cut to 10 - 6 = 4; 4 + 3 = 7 fits
  // the height and stays.
  auto s = engine::Sprite::Create(engine::Texture2D::Create(10, 10), {6, 4, 20, 3});
  EXPECT_EQ(s->rect(), (engine::RectInt{6, 4, 4, 3}));
  EXPECT_EQ(s->GetPhysicsShape(0).size(), 4u);
  EXPECT_TRUE(s->GetPhysicsShape(1).empty());
}

class ShowcaseSceneTest : public testing_support::EngineTest {
 protected:
  // Set in the constructor, which gtest runs before SetUp.
  ShowcaseSceneTest() { assetsDir = ZK_ASSETS_DIR; }
};

TEST_F(ShowcaseSceneTest, TheShowcaseLoadsFromFilesAndItsToggleAnswersTaps) {
  engine::SceneManager::LoadScene("RenderShowcase");
  Frames(1);
  auto* toggleGo = engine::GameObject::Find("SoundToggle");
  ASSERT_NE(toggleGo, nullptr);
  auto* toggle = toggleGo->GetComponent<engine::Toggle>();
  ASSERT_NE(toggle, nullptr);
  EXPECT_TRUE(toggle->isOn());
  // The toggle sits 32 px in from the top-right corner of a 1280 x 720 screen, 90 px square.
  engine::InputInjector::Tap({1280 - 32 - 45, 720 - 32 - 45});
  // The tap went to (1203, 643), the middle of the square, with y counted from the bottom.
  Frames(2);
  EXPECT_FALSE(toggle->isOn());
  EXPECT_FALSE(engine::GameObject::Find("Tick")->GetComponent<engine::Image>()->enabled());
  for (const std::string& e : errors) EXPECT_EQ(e.find("RenderShowcase"), std::string::npos) << e;
}

}  // namespace
