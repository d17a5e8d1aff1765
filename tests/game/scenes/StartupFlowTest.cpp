// The game from launch to the garage with the shipped scenes, driven by taps through the same
// pointer path as a finger, with the real save folder kept across restarts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include <cstdlib>

#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/Application.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/InputInjector.h"
#include "engine/render/DisplayConnectionGuard.h"
#include "engine/render/RenderSystem.h"
#include "engine/serial/AssetDatabase.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "game/audio/SoundManager.h"
#include "game/core/PlayerData.h"
#include "game/localisation/LanguageButton.h"
#include "game/localisation/LanguagePanel.h"
#include "game/localisation/Localiser.h"
#include "game/scenes/LoadingSceneController.h"
#include "game/scenes/SceneController.h"
#include "game/scenes/SplashScreenController.h"
#include "game/ui/BackKeyButton.h"
#include "game/ui/ConfirmationPanel.h"
#include "game/ui/ConsentPanel.h"
#include "game/ui/SettingsButton.h"
#include "game/ui/SettingsPanel.h"
#include "game/ui/WelcomePanel.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDir.h"

namespace {

using engine::InputInjector;
using nlohmann::json;

// Runs the shipped game without drawing and keeps its save folder for the whole test. The helpers
// restart the game on that folder, look into the save file and carry out the first steps of a new
// player.
class StartupFlowTest : public testing_support::EngineTest {
 protected:
  // These settings must be in place before `SetUp` starts the engine. A fixed frame time of a
  // thirtieth of a second makes 30 frames one second of game time, whatever the speed of the
  // machine.
  StartupFlowTest() {
    assetsDir = ZK_ASSETS_DIR;
    generatedDir = ZK_GENERATED_DIR;
    dataDir = saves.path();
    frameTime = 1.0f / 30.0f;
    drawHeadless = false;
  }
  void SetUp() override {
    EngineTest::SetUp();
    Listen();
  }
  // Kept apart from `SetUp` because `Restart` needs it as well: the listener is removed before the
  // engine closes and must be added again for the next run.
  void Listen() {
    engine::SceneManager::sceneLoaded.Add(
        this, [this](engine::Scene* s, engine::LoadSceneMode) { loads.push_back(s->name()); });
  }
  void TearDown() override {
    engine::SceneManager::sceneLoaded.Remove(this);
    EngineTest::TearDown();
  }
  // The game closed (saving as it quits) and started again on the same save folder; `edit`
  // changes the file in between.
  void Restart(const std::function<void(json&)>& edit = nullptr) {
    engine::SceneManager::sceneLoaded.Remove(this);
    EngineTest::TearDown();
    // The edit has to fall between closing and starting. Closing writes the save, which would
    // overwrite an earlier edit, and the new run reads it, which would miss a later one.
    if (edit) EditSave(edit);
    loads.clear();
    EngineTest::SetUp();
    Listen();
  }
  void Launch() {
    engine::SceneManager::LoadScene("0_Lume");
    // The title can be the active scene before the change to it is finished, so both are waited
    // for. The limit of 600 frames is 20 seconds of game time.
    ASSERT_TRUE(RunUntil([] { return Active() == "1_SplashScene" && !Changing(); }, 600));
  }
  // Tests the condition before each frame, so nothing is stepped when it already holds, and once
  // more after the last frame, so a change on that very frame still counts.
  bool RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }
  static std::string Active() {
    engine::Scene* s = engine::SceneManager::GetActiveScene();
    return s ? s->name() : "";
  }
  static bool Changing() {
    // Asks whether the controller exists before using it, since this is also polled early in the
    // launch.
    return zk::SceneController::exists() && zk::SceneController::Instance()->IsLoading();
  }
  static glm::vec2 Centre(engine::Component* c) { return Centre(c->transform()); }
  // Corners 0 and 2 lie opposite each other, so half their sum is the middle: (100, 50) and (300,
  // 150) give (200, 100). The transform must be a `RectTransform`.
  static glm::vec2 Centre(engine::Transform* t) {
    const auto corners = dynamic_cast<engine::RectTransform*>(t)->GetWorldCorners();
    return glm::vec2(corners[0] + corners[2]) * 0.5f;
  }
  // Taps the middle of the control on the screen, so something lying over it would take the tap,
  // as with a finger. `settle` is the number of frames to run afterwards; 0 leaves the stepping to
  // the caller.
  void Tap(engine::Component* c, int settle = 3) {
    ASSERT_NE(c, nullptr);
    InputInjector::Tap(Centre(c));
    Frames(settle);
  }
  template <class T>
  static T* Find() {
    return engine::FindObjectOfType<T>();
  }
  // Reads what is on the disk, not what the game holds in memory. A missing file gives a null
  // value, and a malformed one a discarded value instead of an exception.
  json SaveFile() const {
    std::ifstream in(std::filesystem::path(saves.path()) / "gameSave.json");
    if (!in) return json();
    return json::parse(in, nullptr, false);
  }
  // Rewrites the whole file, so fields the edit does not touch keep their values. The temporary
  // stream closes at the end of the statement, which leaves the file complete before the game
  // starts again.
  void EditSave(const std::function<void(json&)>& edit) const {
    json j = SaveFile();
    edit(j);
    std::ofstream(std::filesystem::path(saves.path()) / "gameSave.json") << j.dump(2);
  }
  // Fetched anew on each call, because the engine and its assets are rebuilt by `Restart`. Don't
  // hold the pointer across one.
  zk::PlayerData* Progress() const {
    return engine::AssetDatabase::Get<zk::PlayerData>("PlayerData");
  }
  // A new player picks a language on the panel over everything else.
  void PickLanguage(const std::string& code) {
    auto* panel = Find<zk::LanguagePanel>();
    ASSERT_NE(panel, nullptr);
    zk::LanguageButton* pick = nullptr;
    // Finds the button by its language code and not by its place, so the order on the panel
    // doesn't matter. Empty slots are skipped.
    for (zk::LanguageButton* b : panel->languageButtons)
      if (b && b->languageCode == code) pick = b;
    ASSERT_NE(pick, nullptr) << code;
    Tap(pick);
    Tap(panel->continueBtn, 5);
    // The panel must be gone, as it lies over everything else and would catch the taps that
    // follow.
    EXPECT_EQ(Find<zk::LanguagePanel>(), nullptr);
  }
  // A new player picks English, ticks the grown-ups' box and continues.
  void Agree() {
    // Picks English only when the language is still being asked for, so a test that has already
    // picked another one can call this too.
    if (Find<zk::LanguagePanel>()) PickLanguage("en-gb");
    auto* consent = Find<zk::ConsentPanel>();
    ASSERT_NE(consent, nullptr);
    Frames(30);  // the characters settle
    Tap(consent->toggle);
    Tap(consent->enabledBtn, 5);
  }

  // Belongs to the fixture and not to a run of the game, so the save survives each `Restart`
  // within a test and no test sees the save of another.
  testing_support::TempDir saves;
  // Names of the scenes loaded in the current run, in order; `Restart` empties it.
  std::vector<std::string> loads;
};

TEST_F(StartupFlowTest, LaunchRunsTheStartUpScenesInOrderAndTheStartButtonLeadsToTheGarage) {
  // Shows the first start-up error, if there is one, as the reason for stopping here.
  ASSERT_TRUE(initialised) << (errors.empty() ? "" : errors.front());
  Launch();
  EXPECT_EQ(loads,
            (std::vector<std::string>{"0_Lume", "0_AppPreloader", "0_Loading", "1_SplashScene"}));
  auto* splash = Find<zk::SplashScreenController>();
  ASSERT_NE(splash, nullptr);
  // The first launch asks for the language over the consent panel; the title follows the pick.
  ASSERT_NE(Find<zk::LanguagePanel>(), nullptr);
  ASSERT_NE(Find<zk::ConsentPanel>(), nullptr);
  PickLanguage("fr");
  // The title changes at once, while the consent panel is still waiting for its answer.
  EXPECT_EQ(splash->TitleSkin(), "fr");
  Agree();
  Tap(splash->startButton);
  ASSERT_TRUE(RunUntil([] { return Active() == "2_GarageScene" && !Changing(); }, 600));
  EXPECT_EQ(loads.back(), "2_GarageScene");
  // The last but one load shows that the garage was reached by way of the loading screen.
  EXPECT_EQ(loads[loads.size() - 2], "0_Loading");
  EXPECT_TRUE(errors.empty()) << errors.front();
}

namespace {
// Stands outside the test so that the replacement exit handler can write to it without capturing
// anything.
int g_exitStatus = -1;
}

TEST_F(StartupFlowTest, LosingTheDisplaySavesTheProgressBeforeTheProcessEnds) {
  Launch();
  Agree();
  const int coins = Progress()->NumCoins();
  Progress()->AddCoins(75);  // not saved yet
  // Makes sure the new coins are not on the disk yet. Otherwise the check after the loss would
  // pass without anything having been saved by it.
  ASSERT_NE(SaveFile().value("coinCount", -1), coins + 75);
  g_exitStatus = -1;
  // Replaces the end of the process with a note of the status, so the test can go on and look at
  // the save. The real exit is put back right after the loss is handled.
  engine::DisplayConnectionGuard::SetExitForTesting([](int status) { g_exitStatus = status; });
  engine::DisplayConnectionGuard::HandleLoss();
  engine::DisplayConnectionGuard::SetExitForTesting(nullptr);
  EXPECT_EQ(g_exitStatus, 1);
  EXPECT_EQ(SaveFile().value("coinCount", -1), coins + 75);
  EXPECT_TRUE(engine::Application::isQuitting());

  // The next run starts with those coins.
  Restart();
  Launch();
  // Closing for the restart must not have spoiled the saved amount either.
  EXPECT_EQ(Progress()->NumCoins(), coins + 75);
}

TEST_F(StartupFlowTest, ATitleInTheSavedLanguageWithTheEnglishSkinWhereThereIsNone) {
  Launch();
  PickLanguage("cs");
  // Czech has no title of its own, so the English one is shown. Only the picture falls back: the
  // checks after the restart find the language itself still "cs".
  EXPECT_EQ(Find<zk::SplashScreenController>()->TitleSkin(), "en-gb");
  Restart();
  Launch();
  EXPECT_EQ(Find<zk::LanguagePanel>(), nullptr);
  EXPECT_EQ(Find<zk::SplashScreenController>()->TitleSkin(), "en-gb");
  EXPECT_EQ(Progress()->SelectedLanguage(), "cs");
  EXPECT_EQ(zk::Localiser::Instance()->SelectedLanguage(), "cs");
  // Changes the language in the file alone, without the panel, so the Arabic title can only come
  // from reading the save.
  Restart([](json& j) { j["selectedLanguage"] = "ar"; });
  Launch();
  EXPECT_EQ(Find<zk::SplashScreenController>()->TitleSkin(), "ar");
  // The texts too come back in the saved language, not the device's.
  EXPECT_EQ(zk::Localiser::Instance()->SelectedLanguage(), "ar");
}

TEST_F(StartupFlowTest, ANewPlayerMustAgreeBeforePlayingAndTheAgreementIsSaved) {
  Launch();
  PickLanguage("en-gb");
  auto* consent = Find<zk::ConsentPanel>();
  ASSERT_NE(consent, nullptr);
  EXPECT_FALSE(consent->enabledBtn->gameObject()->activeSelf());
  // The inactive continue button does nothing.
  InputInjector::Tap(Centre(consent->disabledBtn->transform()));
  Frames(3);
  EXPECT_NE(Find<zk::ConsentPanel>(), nullptr);
  Frames(30);
  Tap(consent->toggle);
  EXPECT_TRUE(consent->enabledBtn->gameObject()->activeSelf());
  Tap(consent->toggle);  // withdrawn again
  // Taking the tick away must swap the buttons back, so agreement depends on the box as it stands
  // and not on its having been ticked once.
  EXPECT_FALSE(consent->enabledBtn->gameObject()->activeSelf());
  EXPECT_TRUE(consent->disabledBtn->activeSelf());
  Tap(consent->toggle);
  Tap(consent->enabledBtn, 5);
  EXPECT_EQ(Find<zk::ConsentPanel>(), nullptr);
  EXPECT_TRUE(Progress()->HasAgreedToTerms());
  // Read from the file while the game still runs, so the agreement is saved at once and not only
  // on quitting.
  EXPECT_EQ(SaveFile().value("hasAgreedToTerms", false), true);

  // Started again, the player goes straight to the title: no consent, and no reward yet.
  Restart();
  Launch();
  EXPECT_EQ(Find<zk::ConsentPanel>(), nullptr);
  EXPECT_FALSE(Find<zk::WelcomePanel>());
}

TEST_F(StartupFlowTest, AReturningPlayerGetsTheWelcomeCoinsOnceUntilTheIntervalPassesAgain) {
  Launch();
  Agree();
  const int coins = Progress()->NumCoins();
  // Puts the last launch far enough back for the reward to be due. Without the edit the player
  // would have been here a moment ago and get nothing.
  Restart([](json& j) { j["lastLaunchTimestamp"] = 1000; });
  Launch();
  auto* welcome = Find<zk::WelcomePanel>();
  ASSERT_NE(welcome, nullptr);
  Frames(40);  // slides in
  Tap(welcome->yesBtn);
  Tap(welcome->yesBtn);  // a second tap while it slides out books nothing more
  Frames(40);
  // Two taps, one reward. This line compares with the panel's own reward size and the check on the
  // file with 10, so together they also fix the size of the reward.
  EXPECT_EQ(Progress()->NumCoins(), coins + welcome->rewardSize);
  // The panel is switched off and not destroyed, which is why it can still be asked here after it
  // has slid out.
  EXPECT_FALSE(welcome->gameObject()->activeSelf());
  EXPECT_EQ(SaveFile().value("coinCount", 0), coins + 10);
  // Taking the reward also moves the time of the last launch on. The restart below relies on this:
  // the save is not edited, and no reward is due.
  EXPECT_GT(SaveFile().value("lastLaunchTimestamp", std::int64_t{0}), 1000);

  Restart();
  Launch();
  EXPECT_EQ(Find<zk::WelcomePanel>(), nullptr);
  EXPECT_EQ(Progress()->NumCoins(), coins + 10);
}

TEST_F(StartupFlowTest, ErasingTheSavedGameAsksFirstThenStartsAgainWithAFreshPlayer) {
  Launch();
  Agree();
  // An amount a fresh player would not have, so it is plain whether the progress was kept or
  // erased.
  Progress()->SetNumCoins(777);
  auto* cog = Find<zk::SettingsButton>();
  ASSERT_NE(cog, nullptr);
  Tap(cog);
  auto* settings = Find<zk::SettingsPanel>();
  ASSERT_NE(settings, nullptr);

  // No: nothing is erased and the panel is usable again.
  Tap(settings->resetButton, 30);
  ASSERT_TRUE(settings->confirmObject);
  // While the question is open the controls of the settings are hidden, so they cannot be tapped
  // behind it.
  EXPECT_FALSE(settings->uiGroup->activeSelf());
  Tap(settings->confirmObject->noButton, 10);
  EXPECT_FALSE(settings->confirmObject);
  EXPECT_TRUE(settings->uiGroup->activeSelf());
  EXPECT_EQ(Progress()->NumCoins(), 777);

  Tap(settings->resetButton, 30);
  ASSERT_TRUE(settings->confirmObject);
  // Forgets the launch, so that the list shows only the scenes loaded by the reset.
  loads.clear();
  Tap(settings->confirmObject->yesButton, 10);
  // A fresh player has 50 coins, both in memory and already in the file, before the title is
  // loaded again.
  EXPECT_EQ(Progress()->NumCoins(), 50);
  EXPECT_EQ(SaveFile().value("coinCount", 0), 50);
  ASSERT_TRUE(RunUntil([] { return Active() == "1_SplashScene" && !Changing(); }, 600));
  EXPECT_EQ(loads, (std::vector<std::string>{"0_Loading", "1_SplashScene"}));
  // Consent and language outlive the reset.
  EXPECT_EQ(Find<zk::ConsentPanel>(), nullptr);
}

TEST_F(StartupFlowTest, SettingsSwitchTheSoundAndEscapeClosesTheTopmostPanel) {
  Launch();
  Agree();
  Tap(Find<zk::SettingsButton>());
  auto* settings = Find<zk::SettingsPanel>();
  ASSERT_NE(settings, nullptr);
  zk::SoundManager* sound = zk::SoundManager::Instance();
  // The switches show sound on, while the manager stores sound off, so a toggle that is on goes
  // with a mute that is false.
  EXPECT_TRUE(settings->musicToggle->isOn());
  Tap(settings->musicToggle);
  EXPECT_TRUE(sound->GetMusicMute());
  // Music and effects are muted separately; the first switch must leave the other alone.
  EXPECT_FALSE(sound->GetSFXMute());
  Tap(settings->soundToggle);
  EXPECT_TRUE(sound->GetSFXMute());

  // A panel opened again shows the switches as they are.
  InputInjector::Key(engine::KeyCode::Escape);
  Frames(3);
  EXPECT_EQ(Find<zk::SettingsPanel>(), nullptr);
  Tap(Find<zk::SettingsButton>());
  // The closed panel is gone and opening makes a new one, so the pointer has to be fetched again
  // before its switches are read.
  settings = Find<zk::SettingsPanel>();
  ASSERT_NE(settings, nullptr);
  EXPECT_FALSE(settings->musicToggle->isOn());
  EXPECT_FALSE(settings->soundToggle->isOn());

  // Escape answers the open question before it closes the panel under it.
  Tap(settings->resetButton, 30);
  ASSERT_TRUE(settings->confirmObject);
  InputInjector::Key(engine::KeyCode::Escape);
  Frames(10);
  // One press closes the question alone; the settings panel under it needs a press of its own.
  EXPECT_FALSE(settings->confirmObject);
  EXPECT_NE(Find<zk::SettingsPanel>(), nullptr);
  // On the title itself Escape does nothing.
  InputInjector::Key(engine::KeyCode::Escape);
  Frames(3);
  // The press before this one closed the settings panel, so this is the one that reaches the title
  // itself.
  InputInjector::Key(engine::KeyCode::Escape);
  Frames(3);
  EXPECT_EQ(Find<zk::SettingsPanel>(), nullptr);
  EXPECT_EQ(Active(), "1_SplashScene");
  EXPECT_FALSE(engine::Application::isQuitting());

  // The switches are the player's: they hold across a restart.
  Restart();
  Launch();
  EXPECT_TRUE(zk::SoundManager::GetMusicMute());
  EXPECT_TRUE(zk::SoundManager::GetSFXMute());
}

TEST_F(StartupFlowTest, TheLoadingScreenAnimatesEveryFrameUntilTheNextSceneIsShown) {
  Launch();
  Agree();
  // No frames are run after the tap, so the loop below sees the loading screen from its first
  // frame.
  Tap(Find<zk::SplashScreenController>()->startButton, 0);
  int loadingFrames = 0;
  std::string played;
  while (Active() != "2_GarageScene" && loadingFrames < 600) {
    Frames(1);
    if (Active() != "0_Loading") continue;
    ++loadingFrames;
    auto* loading = Find<zk::LoadingSceneController>();
    ASSERT_NE(loading, nullptr);
    // Track 0 without an entry means that no animation is playing, so each frame of the loading
    // screen must find one, including the first and the last.
    engine::TrackEntry* entry = loading->loadAnim->animationState()->GetCurrent(0);
    ASSERT_NE(entry, nullptr) << "the loading screen stood still at frame " << loadingFrames;
    // The controller disappears with its scene, so the last name it reported is kept for the check
    // after the loop.
    if (!loading->PlayedAnimation().empty()) played = loading->PlayedAnimation();
  }
  EXPECT_EQ(Active(), "2_GarageScene");
  EXPECT_GT(loadingFrames, 10);
  // `rfind` with position 0 matches only at the start, so this accepts names that begin with
  // "action".
  EXPECT_EQ(played.rfind("action", 0), 0u) << played;
}

}  // namespace

namespace {

// With ZK_SHOT_DIR set, writes each start-up screen at 16:9, 4:3 and 21:9, to look at.
class StartupScreenshots : public testing_support::EngineTest {
 protected:
  // Starts the engine again with another window size, which is given only when it is initialised.
  // The save folder stays the same, so whoever calls this decides whether a new or a returning
  // player is shown.
  void Fresh(int w, int h) {
    engine::Application::Shutdown();
    engine::ApplicationOptions options;
    options.headless = true;
    options.frameTime = 1.0f / 30.0f;
    options.assetsDir = ZK_ASSETS_DIR;
    options.generatedDir = ZK_GENERATED_DIR;
    options.dataDir = saves.path();
    options.windowWidth = w;
    options.windowHeight = h;
    ASSERT_TRUE(engine::Application::Init(options));
  }
  // Needs `ZK_SHOT_DIR` to be set, which the test checks before its first picture. The request is
  // carried out while the next frame is drawn, hence the single frame before looking for the file.
  void Shot(const std::string& name, int w, int h) {
    const std::string path = std::string(std::getenv("ZK_SHOT_DIR")) + "/startup-" + name + "-" +
                             std::to_string(w) + "x" + std::to_string(h) + ".png";
    engine::RenderSystem::instance()->RequestScreenshot(path);
    Frames(1);
    EXPECT_TRUE(std::filesystem::exists(path)) << path;
  }
  static std::string Active() {
    engine::Scene* s = engine::SceneManager::GetActiveScene();
    return s ? s->name() : "";
  }
  // Gives up after 600 frames without failing, so the next step or picture shows how far the game
  // came.
  void Until(const std::string& scene) {
    for (int i = 0; i < 600 && Active() != scene; ++i) Frames(1);
  }
  static glm::vec2 Centre(engine::Component* c) {
    const auto corners = dynamic_cast<engine::RectTransform*>(c->transform())->GetWorldCorners();
    return glm::vec2(corners[0] + corners[2]) * 0.5f;
  }
  void Tap(engine::Component* c, int settle) {
    InputInjector::Tap(Centre(c));
    Frames(settle);
  }
  testing_support::TempDir saves;
};

TEST_F(StartupScreenshots, EachStartUpScreen) {
  const char* dir = std::getenv("ZK_SHOT_DIR");
  if (dir == nullptr || *dir == '\0') GTEST_SKIP() << "set ZK_SHOT_DIR to write the pictures";
  struct Size {
    int w, h;
  };
  for (Size s : {Size{1280, 720}, Size{1024, 768}, Size{1680, 720}}) {
    // The folder is emptied only after closing, because the save written on quitting would
    // otherwise land in the emptied folder and the next size would not begin with a new player.
    engine::Application::Shutdown();  // it saves as it quits
    std::filesystem::remove_all(saves.path());
    std::filesystem::create_directories(saves.path());
    Fresh(s.w, s.h);
    engine::SceneManager::LoadScene("0_Lume");
    Frames(12);
    Shot("logo", s.w, s.h);
    Until("0_Loading");
    Frames(20);
    Shot("loading", s.w, s.h);
    Until("1_SplashScene");
    // Gives the title screen a second and a half to finish its entrance before the picture.
    Frames(45);
    Shot("language", s.w, s.h);
    {
      auto* panel = engine::FindObjectOfType<zk::LanguagePanel>();
      ASSERT_NE(panel, nullptr);
      // Whichever language comes first will do, as the picture needs only a choice that lets the
      // panel continue.
      Tap(panel->languageButtons.front(), 5);
      Tap(panel->continueBtn, 10);
    }
    Shot("consent", s.w, s.h);
    auto* consent = engine::FindObjectOfType<zk::ConsentPanel>();
    ASSERT_NE(consent, nullptr);
    Tap(consent->toggle, 20);
    Shot("consent-ticked", s.w, s.h);
    Tap(consent->enabledBtn, 60);
    Shot("title", s.w, s.h);
    Frames(110);  // the next splash character's turn
    Shot("title-character", s.w, s.h);
    Tap(engine::FindObjectOfType<zk::SettingsButton>(), 10);
    Shot("settings", s.w, s.h);
    auto* settings = engine::FindObjectOfType<zk::SettingsPanel>();
    ASSERT_NE(settings, nullptr);
    Tap(settings->resetButton, 40);
    Shot("erase-question", s.w, s.h);

    // A returning player, due for the reward.
    engine::Application::Shutdown();
    {
      // The same order as in a restart: the game is closed, so its save is complete, and it reads
      // the edited file when it starts again. The consent given above is kept, which leaves the
      // title free for the welcome panel.
      std::ifstream in(std::filesystem::path(saves.path()) / "gameSave.json");
      json j = json::parse(in, nullptr, false);
      j["lastLaunchTimestamp"] = 1000;
      std::ofstream(std::filesystem::path(saves.path()) / "gameSave.json") << j.dump(2);
    }
    Fresh(s.w, s.h);
    engine::SceneManager::LoadScene("0_Lume");
    Until("1_SplashScene");
    Frames(60);
    Shot("welcome", s.w, s.h);

    // Loaded directly, without a cup being started and without the scene controller, as only the
    // look of the screen is wanted.
    engine::SceneManager::LoadScene("0_LoadingCup");
    Frames(3);
    Shot("loading-cup", s.w, s.h);
  }
}

}  // namespace
