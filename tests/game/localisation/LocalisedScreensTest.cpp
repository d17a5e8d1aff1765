/*
 * Runs the dialog showcase once per desktop locale and checks what a player would read: the
 * language picked, the wording of the question, its reading direction and whether it fits its box.
 * Each run goes through Start, which stops the previous application, sets the locale and only then
 * brings up a new one and loads the scene, so the localiser meets a finished environment. A second
 * test saves pictures of the dialog and of the language panel, and is skipped unless an output
 * folder is named.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/render/RenderSystem.h"
#include "engine/serial/AssetDatabase.h"
#include "engine/serial/SceneFile.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/PlayerData.h"
#include "game/localisation/LanguagePanel.h"
#include "game/localisation/Localiser.h"
#include "game/ui/ConfirmationPanel.h"
#include "tests/game/localisation/LocaleEnvironment.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDir.h"

namespace {

// The dialog showcase as a player on a desktop in that language sees it, drawn as the game
// draws: a fresh run per language and screen size.
class LocalisedScreensTest : public ::testing::Test {
 protected:
  // Shutting down first lets a test call this in a loop, since the run of the previous case is
  // still alive at that point. The locale is pinned before LANG is set, so the case's own value is
  // the last one written.
  void Start(const char* lang, int width, int height) {
    engine::Application::Shutdown();
    testing_support::PinDesktopLocale();
    setenv("LANG", lang, 1);
    engine::ApplicationOptions options;
    options.headless = true;
    options.frameTime = 0.05f;
    options.assetsDir = ZK_ASSETS_DIR;
    options.generatedDir = ZK_GENERATED_DIR;
    options.dataDir = folder.path();
    options.windowWidth = width;
    options.windowHeight = height;
    options.drawHeadless = false;
    ASSERT_TRUE(engine::Application::Init(options));
    engine::SceneManager::LoadScene("DialogShowcase");
    // 30 steps with a frameTime of 0.05 advance the game time by 1.5, however fast the machine is.
    Frames(30);  // the dialog has grown in
  }
  void TearDown() override { engine::Application::Shutdown(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::Application::Step();
  }
  // Looked up anew on each call, because Start replaces the application and a pointer kept from an
  // earlier run would dangle.
  static zk::ConfirmationPanel* Dialog() {
    return engine::FindObjectOfType<zk::ConfirmationPanel>();
  }

  testing_support::LocaleEnvironment env;
  testing_support::TempDir folder;
};

TEST_F(LocalisedScreensTest, TheDialogAsksInTheDesktopsLanguage) {
  struct Case {
    const char* lang;
    const char* code;
    const char* question;
    bool rtl;
  };
  const Case cases[] = {
      {"en_GB.UTF-8", "en-gb", "Leave now? Your progress will be lost!", false},
      {"de_DE.UTF-8", "de", "Jetzt aufhören? Dein Fortschritt geht verloren!", false},
      {"ru_RU.UTF-8", "ru", "Выйти сейчас? Твой прогресс пропадёт!", false},
      {"ar_EG.UTF-8", "ar", "هل تريد الخروج الآن؟ سيضيع تقدّمك!", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    Start(c.lang, 1280, 720);
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_EQ(zk::Localiser::Instance()->SelectedLanguage(), c.code);
    EXPECT_EQ(Dialog()->textField->text(), c.question);
    EXPECT_EQ(Dialog()->textField->isRightToLeftText, c.rtl);
    // The question fits its box on one or two lines.
    const auto* rect = dynamic_cast<engine::RectTransform*>(Dialog()->textField->transform());
    // Compares the height the text wants when wrapped at the box's width with the height the box
    // has.
    EXPECT_LE(Dialog()->textField->GetPreferredValues(rect->rect().width).y, rect->rect().height)
        << c.question;
  }
}

// Pictures for the eye: set ZK_SHOT_DIR to write them.
TEST_F(LocalisedScreensTest, Screenshots) {
  const char* dir = std::getenv("ZK_SHOT_DIR");
  if (dir == nullptr || *dir == '\0') GTEST_SKIP() << "set ZK_SHOT_DIR to write the pictures";
  // Four locales at two sizes make eight runs and sixteen pictures, with language and size in each
  // name so that none overwrites another.
  for (const char* lang : {"en_GB.UTF-8", "de_DE.UTF-8", "ru_RU.UTF-8", "ar_EG.UTF-8"}) {
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{1024, 768}}) {
      Start(lang, w, h);
      const std::string code = zk::Localiser::Instance()->SelectedLanguage();
      const std::string size = std::to_string(w) + "x" + std::to_string(h);
      std::string path = std::string(dir) + "/dialog-" + code + "-" + size + ".png";
      engine::RenderSystem::instance()->RequestScreenshot(path);
      // The request alone leaves no file yet; the picture is looked for only after two more frames
      // have run.
      Frames(2);
      EXPECT_TRUE(std::filesystem::exists(path)) << path;
      // The language panel over the same screen, the current language ticked.
      engine::AssetDatabase::Get<zk::PlayerData>("PlayerData")->SetSelectedLanguage(code);
      engine::Transform* canvas = engine::FindObjectOfType<engine::Canvas>()->transform();
      engine::Instantiate(engine::AssetDatabase::GetTemplate("LanguagePanel"), canvas);
      // Two frames bring the new panel up before its picture is requested.
      Frames(2);
      path = std::string(dir) + "/languages-" + code + "-" + size + ".png";
      engine::RenderSystem::instance()->RequestScreenshot(path);
      Frames(2);
      EXPECT_TRUE(std::filesystem::exists(path)) << path;
    }
  }
}

}  // namespace
