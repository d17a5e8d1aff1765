/*
 * Drives the world, level, cup and mode selection screens and the cup loading screen as a player
 * would, by carousel moves, taps and drags, and checks what they show and which scene they lead
 * to. Tests put progress into the player data and a choice into the hand-off record `tld`, open a
 * scene by name, step a number of frames and then read the screen's state. The preparation has to
 * come before the scene is opened, because the screens take their starting entry from it. Frame
 * counts matter too: some checks look at a screen halfway through an animation, others after it
 * has settled.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/input/InputInjector.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/serial/AssetDatabase.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameMode.h"
#include "game/core/LevelStats.h"
#include "game/localisation/Localiser.h"
#include "game/results/CupData.h"
#include "game/results/CupPanel.h"
#include "game/results/CupProgressPanel.h"
#include "game/results/CupSelectController.h"
#include "game/results/CupStandings.h"
#include "game/results/CupStart.h"
#include "game/results/LevelData.h"
#include "game/results/LevelSelectController.h"
#include "game/results/ModePanel.h"
#include "game/results/RacePanel.h"
#include "game/results/WorldData.h"
#include "game/results/WorldSelectPanel.h"
#include "game/results/WorldSelectScreenController.h"
#include "game/scenes/SceneController.h"
#include "game/ui/Carousel.h"
#include "tests/game/vehicle/GarageFixture.h"

namespace {

using testing_support::GarageFixture;

// Builds on the garage fixture, which supplies the player, the hand-off record and the helpers for
// frames and taps. The helpers added here cover opening a screen, looking up assets by name and
// unlocking levels.
class SelectionScreensTest : public GarageFixture {
 protected:
  // The base set-up must run first, since the lines after it use the player and `tld` it provides.
  // Each test then begins with the first vehicle selected.
  void SetUp() override {
    GarageFixture::SetUp();
    Fill(0, 0, false);
    tld->SetSelectedVehicle(player->vehicleData.at(0));
  }
  // Loads a scene through the engine directly, not through the scene controller, so no loading
  // screen comes between. The frames let the screen start and settle before it is looked up; pass
  // fewer to catch it during its opening animation. The result is null when the scene holds no
  // such component, and a pointer from an earlier call belongs to the scene that was replaced.
  template <class T>
  T* Open(const std::string& scene, int frames = 60) {
    engine::SceneManager::LoadScene(scene);
    Frames(frames);
    return engine::FindObjectOfType<T>();
  }
  zk::LevelData* Level(const std::string& name) const {
    return engine::AssetDatabase::Get<zk::LevelData>(name);
  }
  zk::WorldData* World(const std::string& name) const {
    return engine::AssetDatabase::Get<zk::WorldData>(name);
  }
  // Opens a level in both places that record it: the player's list of unlocked levels and the lock
  // flag on the level asset. The name must be that of an existing level, because the asset is used
  // without a null check.
  void Unlock(const std::string& level) {
    player->unlockedSingleRaceLevels.push_back(level);
    Level(level)->isLocked = false;
  }
  // Where a control's middle sits across its panel: below 0 left of the centre, above 0 right.
  static float AcrossPanel(engine::Component* control, engine::Component* panel) {
    return ScreenCentre(control).x - ScreenCentre(panel).x;
  }
  // Compares the sprite on the play button with the screen's own lock sprite, so it tells what the
  // player sees, independently of whether the button can be clicked.
  static bool ShowsLock(const zk::SelectScreenBase* screen) {
    auto* image = screen->PlayButton().Button()->gameObject()->GetComponent<engine::Image>();
    return image->sprite() == screen->lockSprite;
  }
};

TEST_F(SelectionScreensTest, ANewWorldIsGreetedOnceWhenTheCarouselRestsOnIt) {
  Unlock("Desert1");
  tld->SetJustUnlockedWorld(World("Desert"));
  auto* screen = Open<zk::WorldSelectScreenController>("5_WorldSelect");
  ASSERT_NE(screen, nullptr);
  // The marker moved from the hand-off record into the screen.
  EXPECT_EQ(tld->JustUnlockedWorld(), nullptr);
  EXPECT_EQ(screen->JustUnlockedWorld(), World("Desert"));
  // The screen opens on the first world, not on the new one, so the greeting is still pending and
  // the play button works normally.
  EXPECT_EQ(screen->CurrentIndex(), 0);
  EXPECT_TRUE(screen->PlayButton().Clickable());

  screen->carousel->SetIndex(1);
  // Long enough for the carousel to come to rest on Desert and the greeting to begin, but short
  // enough that it is still running for the next checks.
  Frames(25);
  EXPECT_TRUE(screen->PlayButton().Unlocking());
  EXPECT_TRUE(ShowsLock(screen));
  EXPECT_FALSE(screen->PlayButton().Clickable());
  screen->Play();  // ignored while it unlocks
  // A few frames give an accepted `Play` time to change the scene, so that staying here shows it
  // was ignored.
  Frames(5);
  EXPECT_EQ(ActiveScene(), "5_WorldSelect");
  // Outlasts the rest of the unlocking, after which the lock picture is gone and the button
  // answers.
  Frames(150);
  EXPECT_FALSE(screen->PlayButton().Unlocking());
  EXPECT_FALSE(ShowsLock(screen));
  EXPECT_TRUE(screen->PlayButton().Clickable());

  // Back and forth: no second greeting.
  screen->carousel->SetIndex(0);
  Frames(40);
  screen->carousel->SetIndex(1);
  // The same wait as for the first greeting. At this point the button was unlocking then, so
  // finding it clickable now shows that the greeting was used up.
  Frames(25);
  EXPECT_FALSE(screen->PlayButton().Unlocking());
  EXPECT_TRUE(screen->PlayButton().Clickable());

  // A locked world cannot be played, by the button or by a tap on its panel.
  screen->carousel->SetIndex(2);
  Frames(40);
  EXPECT_FALSE(screen->PlayButton().Clickable());
  auto* snow = screen->carousel->CurrentItem()->GetComponent<zk::WorldSelectPanel>();
  EXPECT_FALSE(snow->Open());
  EXPECT_TRUE(snow->lockIcon->activeSelf());
  // Calls the panel's own `Play`, a second way into the world beside the play button, which must
  // refuse as well.
  snow->Play();
  Frames(10);
  EXPECT_EQ(ActiveScene(), "5_WorldSelect");

  // The next visit does not greet it again.
  screen = Open<zk::WorldSelectScreenController>("5_WorldSelect");
  // Opening the scene again makes a new screen, which reads the hand-off record afresh. The first
  // visit emptied that record, so nothing is left to greet.
  EXPECT_FALSE(screen->HasJustUnlocked());
  screen->carousel->SetIndex(1);
  Frames(40);
  EXPECT_TRUE(screen->PlayButton().Clickable());
  Tap(screen->PlayButton().Button(), 30);
  // The tap must both store the world and change the scene, because the level screen reads the
  // selected world to know which levels to list.
  EXPECT_EQ(tld->SelectedWorld(), World("Desert"));
  EXPECT_EQ(ActiveScene(), "6_LevelSelect");
}

TEST_F(SelectionScreensTest, TheLevelScreenStartsOnTheRememberedLevelAndRacesIt) {
  Unlock("Forest2");
  // The two times are picked to pin down the rounding. 12.5 becomes 12 and 13.5 becomes 14,
  // whereas rounding halves up would give 13 for the first and cutting off the fraction would give
  // 13 for the second.
  player->Stats.levelStats.GetOrAdd("Forest1") = {.numPlays = 2,
                                                  .numFinishes = 2,
                                                  .starCount = 2,
                                                  .highestPosition = 2,
                                                  .fastestTime = 12.5f,
                                                  .coinsCollected = 8};
  player->Stats.levelStats.GetOrAdd("Forest2") = {.numPlays = 1,
                                                  .numFinishes = 1,
                                                  .starCount = 3,
                                                  .highestPosition = 1,
                                                  .fastestTime = 13.5f,
                                                  .coinsCollected = 3};
  tld->SetSelectedWorld(World("Forest"));
  tld->SetSelectedLevel(Level("Forest2"));
  auto* screen = Open<zk::LevelSelectController>("6_LevelSelect");
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->EntryCount(), 4);
  // Forest2 is the second entry, so index 1 shows that the remembered level was used and not the
  // default first one.
  EXPECT_EQ(screen->CurrentIndex(), 1);
  // The best results on the panels: time rounded half to even, "#0" for never finished.
  struct Row {
    const char* position;
    const char* time;
    const char* coins;
    bool locked;
  };
  // The rows follow carousel order: Forest1, Forest2, then a locked level without stats, which
  // reads zero throughout. The screen has four entries, of which the first three are compared.
  const std::vector<Row> rows = {
      {"#2", "12", "8", false}, {"#1", "14", "3", false}, {"#0", "0", "0", true}};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    auto* panel = screen->carousel->Items()[i]->GetComponent<zk::RacePanel>();
    EXPECT_EQ(panel->positionText->text(), rows[i].position);
    EXPECT_EQ(panel->timeText->text(), rows[i].time);
    EXPECT_EQ(panel->coinText->text(), rows[i].coins);
    EXPECT_EQ(panel->lockIcon->activeSelf(), rows[i].locked);
  }
  // The third level is locked, so resting on it must disable the play button, and going back to
  // Forest2 must enable it again.
  screen->carousel->SetIndex(2);
  Frames(40);
  EXPECT_FALSE(screen->PlayButton().Clickable());
  screen->carousel->SetIndex(1);
  Frames(60);
  ASSERT_TRUE(screen->PlayButton().Clickable());
  // Deliberately the wrong mode, so that the later check proves the tap itself sets the single
  // race and does not just find it there.
  tld->SetSelectedGameMode(zk::GameMode::Cup);
  Tap(screen->PlayButton().Button(), 10);
  EXPECT_EQ(tld->SelectedGameMode(), zk::GameMode::SingleRace);
  EXPECT_EQ(tld->SelectedLevel(), Level("Forest2"));
  EXPECT_FALSE(tld->IsCupInProgress());
  // The race is reached through a scene change that takes many frames, unlike the choices above,
  // which are already stored soon after the tap.
  Frames(200);
  EXPECT_EQ(ActiveScene(), "7_Race");
}

TEST_F(SelectionScreensTest, WithoutALevelOfThisWorldTheLevelScreenPlaysItsAttractScroll) {
  tld->SetSelectedWorld(World("Forest"));
  // Desert1 is not among the levels of Forest, so the screen has no entry to return to and plays
  // its opening scroll instead.
  tld->SetSelectedLevel(Level("Desert1"));
  auto* screen = Open<zk::LevelSelectController>("6_LevelSelect", 3);
  ASSERT_NE(screen, nullptr);
  // Only three frames in, the scroll is still running and the play button is scaled down to
  // nothing.
  EXPECT_FLOAT_EQ(screen->PlayButton().Button()->transform()->localScale().x, 0.0f);
  Frames(200);
  EXPECT_EQ(screen->CurrentIndex(), 0);
  // When the scroll is over the carousel rests on the first level and the button has grown back.
  // The bound of 0.9 leaves room for an animation of its size.
  EXPECT_GT(screen->PlayButton().Button()->transform()->localScale().x, 0.9f);
}

TEST_F(SelectionScreensTest, TheCupScreenStartsOnTheLastCupAndStartsOnlyOpenCups) {
  auto* rainbow = engine::AssetDatabase::Get<zk::CupData>("RainbowCup");
  auto* sunny = engine::AssetDatabase::Get<zk::CupData>("SunnyCup");
  auto* standings = engine::AssetDatabase::Get<zk::CupStandings>("CupStandings");
  // Starting a cup is what makes it the last one played. It succeeds here although the player has
  // not unlocked Rainbow, so the lock is enforced by the screen and not by `StartCup`.
  ASSERT_TRUE(zk::StartCup(rainbow, *tld, *config, *standings));
  auto* screen = Open<zk::CupSelectController>("9_CupSelect");
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->Cups()[static_cast<std::size_t>(screen->CurrentIndex())], rainbow);
  // Rainbow is still locked for this player.
  EXPECT_FALSE(screen->PlayButton().Clickable());
  // Calls `Play` directly, past the disabled button, to show that the method refuses a locked cup
  // too.
  screen->Play();
  Frames(10);
  EXPECT_EQ(ActiveScene(), "9_CupSelect");
  screen->carousel->SetIndex(0);
  Frames(60);
  ASSERT_TRUE(screen->PlayButton().Clickable());
  Tap(screen->PlayButton().Button(), 5);
  // Standings, mode and level must all be in place a few frames after the tap, before the loading
  // scene appears, since the loading scene and the race work from them. The level is the cup's
  // first race.
  EXPECT_EQ(standings->Cup(), sunny);
  EXPECT_TRUE(standings->IsCupInProgress());
  EXPECT_EQ(tld->SelectedGameMode(), zk::GameMode::Cup);
  EXPECT_EQ(tld->SelectedLevel(), sunny->Levels().front());
  Frames(30);
  EXPECT_EQ(ActiveScene(), "0_LoadingCup");
  Frames(300);
  EXPECT_EQ(ActiveScene(), "7_Race");
}

TEST_F(SelectionScreensTest, TheCupPanelReadsRightToLeftInArabic) {
  auto* sunny = engine::AssetDatabase::Get<zk::CupData>("SunnyCup");
  // The first number is the plays and the second the wins, as the texts below expect: "5" plays
  // and "2" wins. Different values make a mix-up of the two visible.
  player->Stats.cupStats.GetOrAdd(sunny->CupName()) = zk::CupStats{5, 2};
  auto* localiser = zk::Localiser::Instance();
  ASSERT_NE(localiser, nullptr);
  // Arabic comes both first and last, so the layout is switched in both directions and must also
  // come back after English.
  for (const char* code : {"ar", "en-gb", "ar"}) {
    SCOPED_TRACE(code);
    localiser->SetSelectedLanguage(code);
    auto* screen = Open<zk::CupSelectController>("9_CupSelect");
    ASSERT_NE(screen, nullptr);
    screen->carousel->SetIndex(0, true);
    Frames(60);
    auto* panel = screen->carousel->CurrentItem()->GetComponent<zk::CupPanel>();
    ASSERT_EQ(panel->Cup(), sunny);
    const bool rtl = std::string(code) == "ar";
    // One layout on, both filled: the language can change while the screen is open.
    EXPECT_EQ(Shown(panel->winsTextRTL), rtl);
    EXPECT_EQ(Shown(panel->winsText), !rtl);
    for (engine::Text* t : {panel->winsText, panel->winsTextRTL}) EXPECT_EQ(t->text(), "2");
    for (engine::Text* t : {panel->playsText, panel->playsTextRTL}) EXPECT_EQ(t->text(), "5");
    // The race count picture is not mirrored: both layouts show the same sprite.
    EXPECT_EQ(panel->raceCountSpriteRTL->sprite(), panel->raceCountSprite->sprite());
    // Read from the reading side: wins first, then plays.
    engine::Text* wins = rtl ? panel->winsTextRTL : panel->winsText;
    engine::Text* plays = rtl ? panel->playsTextRTL : panel->playsText;
    if (rtl) {
      // The offsets are taken from the panel's centre, so the order holds wherever the carousel
      // has placed the panel. In Arabic wins lie further right than plays, otherwise further left.
      EXPECT_GT(AcrossPanel(wins, panel), AcrossPanel(plays, panel));
    } else {
      EXPECT_LT(AcrossPanel(wins, panel), AcrossPanel(plays, panel));
    }
  }
}

// In Arabic the cups read right to left: the next cup waits on the left, the left arrow and a
// swipe to the right step forward; switching the language turns the row round where it stands.
TEST_F(SelectionScreensTest, TheCupRowReadsRightToLeftInArabic) {
  auto* localiser = zk::Localiser::Instance();
  localiser->SetSelectedLanguage("ar");
  auto* screen = Open<zk::CupSelectController>("9_CupSelect");
  ASSERT_NE(screen, nullptr);
  zk::Carousel* row = screen->carousel;
  row->SetIndex(0, true);
  Frames(30);
  // Reads an item's position on the screen at the moment of the call, so the same helper serves
  // before and after the row moves or turns round.
  auto across = [&](int index) {
    return ScreenCentre(row->Items()[static_cast<std::size_t>(index)]->transform()).x;
  };
  EXPECT_LT(across(1), across(0)) << "the next cup waits on the left";
  // The arrows swap roles in Arabic: the button named `previousButton` steps forward. Use
  // `ForwardArrow` and `BackArrow` for the meaning, and the button fields only for the place on
  // the screen.
  ASSERT_EQ(row->ForwardArrow(), row->previousButton.get());
  EXPECT_TRUE(Shown(row->ForwardArrow()));
  EXPECT_FALSE(Shown(row->BackArrow())) << "nothing before the first cup";
  EXPECT_LT(ScreenCentre(row->ForwardArrow()).x, ScreenCentre(screen->PlayButton().Button()).x);
  Tap(row->ForwardArrow(), 40);
  EXPECT_EQ(row->CurrentIndex(), 1);
  // A swipe to the right brings the next one in; to the left goes back.
  const glm::vec2 middle(640.0f, 360.0f);
  // The finger goes from x 640 to 940. Since the next cup waits on the left, pulling the row to
  // the right brings it in and the index goes from 1 to 2.
  engine::InputInjector::Drag(middle, middle + glm::vec2(300.0f, 0.0f), 10);
  Frames(40);
  EXPECT_EQ(row->CurrentIndex(), 2);
  engine::InputInjector::Drag(middle, middle - glm::vec2(300.0f, 0.0f), 10);
  Frames(40);
  EXPECT_EQ(row->CurrentIndex(), 1);
  EXPECT_LT(across(2), across(1));

  // Switched while cup 1 is in the middle, so there is a neighbour on each side and both can be
  // seen changing places while the index stays.
  localiser->SetSelectedLanguage("en-gb");
  Frames(5);
  EXPECT_EQ(row->CurrentIndex(), 1);
  EXPECT_GT(across(2), across(1));
  EXPECT_LT(across(0), across(1));
  EXPECT_EQ(row->ForwardArrow(), row->nextButton.get());
  // Forward is now the right-hand button, and tapping it still raises the index, so arrow and
  // order have turned round together.
  Tap(row->ForwardArrow(), 40);
  EXPECT_EQ(row->CurrentIndex(), 2);
}

// The cup's loading screen: one marker per race of the cup being raced (and an arrow between
// each two), the track centred and read in the language's direction; it moves on to the first
// race, then shows the race.
TEST_F(SelectionScreensTest, TheCupLoadingScreenShowsOneMarkerPerRaceOfTheCup) {
  auto* standings = engine::AssetDatabase::Get<zk::CupStandings>("CupStandings");
  // A cup made for this test, because a two-race cup is wanted beside those with three and four.
  // Creating it under a name lets the loop fetch it in the same way as the others.
  auto* pair = engine::AssetDatabase::Create<zk::CupData>("PairCup");
  pair->cupName = "PairCup";
  pair->levels = {Level("Forest1"), Level("Desert1")};
  struct Case {
    const char* cup;
    int races;
    const char* language;
  };
  // Two, three and four races must give one, two and three arrows. The three-race cup runs again
  // in Arabic to check the mirrored track.
  for (const Case& c : {Case{"PairCup", 2, "en-gb"}, Case{"SunnyCup", 3, "en-gb"},
                        Case{"ThunderCup", 4, "en-gb"}, Case{"SunnyCup", 3, "ar"}}) {
    SCOPED_TRACE(std::string(c.cup) + " " + c.language);
    zk::Localiser::Instance()->SetSelectedLanguage(c.language);
    ASSERT_TRUE(
        zk::StartCup(engine::AssetDatabase::Get<zk::CupData>(c.cup), *tld, *config, *standings));
    ASSERT_TRUE(zk::SceneController::Instance()->LoadScene(zk::SceneName::Race, true,
                                                           zk::SceneName::LoadingCup));
    // Steps one frame at a time to meet the loading scene as soon as it is active, since it moves
    // on by itself. The limit turns a change that never comes into a failure instead of an endless
    // loop.
    for (int i = 0; i < 100 && ActiveScene() != "0_LoadingCup"; ++i) Frames(1);
    ASSERT_EQ(ActiveScene(), "0_LoadingCup");
    Frames(2);
    auto* track = engine::FindObjectOfType<zk::CupProgressPanel>();
    ASSERT_NE(track, nullptr);
    std::vector<float> across;  // the shown markers' middles, left to right on the screen
    // The panel holds more markers than a short cup needs, so only the active ones count. They are
    // gathered in race order, which the direction check below relies on.
    for (engine::GameObject* marker : track->numbers)
      if (marker->activeInHierarchy()) across.push_back(ScreenCentre(marker->transform()).x);
    int arrows = 0;
    for (engine::GameObject* arrow : track->arrows) {
      if (!arrow->activeInHierarchy()) continue;
      ++arrows;
      // Arrows point the reading way.
      EXPECT_EQ(arrow->transform()->localScale().x < 0.0f, std::string(c.language) == "ar");
    }
    ASSERT_EQ(static_cast<int>(across.size()), c.races);
    EXPECT_EQ(arrows, c.races - 1);
    // Markers set evenly about the centre average to the centre, so the mean shows that the row
    // was centred for the number of races shown, not for the full set.
    float mean = 0.0f;
    for (float x : across) mean += x;
    EXPECT_NEAR(mean / static_cast<float>(c.races), ScreenCentre(track->transform()).x, 1.0f);
    // Race 1 comes first in reading order: on the left, or on the right in Arabic.
    const bool rtl = std::string(c.language) == "ar";
    EXPECT_EQ(across.front() > across.back(), rtl);

    // Copied now because the panel goes away with its scene, while the value is needed after the
    // race has loaded.
    const float enlarged = track->enlargedSize;
    // A `Ref` can be tested once the scene is gone, which a plain pointer cannot. The loop
    // therefore keeps the last scale seen while the marker existed, and that must be the enlarged
    // size.
    engine::Ref<engine::GameObject> first(track->numbers.front());
    float firstScale = 0.0f;
    for (int i = 0; i < 600 && ActiveScene() != "7_Race"; ++i) {
      if (first) firstScale = first->transform()->localScale().x;
      Frames(1);
    }
    EXPECT_EQ(ActiveScene(), "7_Race");
    EXPECT_NEAR(firstScale, enlarged, 0.05f);
    // The race can be active while the controller is still finishing its change. The next case has
    // to wait for the end, because `LoadScene` refuses a second change while one runs.
    for (int i = 0; i < 100 && zk::SceneController::Instance()->IsLoading(); ++i) Frames(1);
  }
}

// With ZK_SHOT_DIR set, writes the world and cup screens at 16:9 and at 4:3, the cup screen
// also in Arabic.
TEST_F(SelectionScreensTest, Screenshots) {
  const char* dir = std::getenv("ZK_SHOT_DIR");
  if (dir == nullptr || *dir == '\0') GTEST_SKIP() << "set ZK_SHOT_DIR to write the pictures";
  for (auto [w, h] : {std::pair{1280, 720}, std::pair{1024, 768}}) {
    for (const char* code : {"en-gb", "ar"}) {
      // Each size and language gets a fresh start, so the preparation from `SetUp` is repeated
      // here. Two sizes, two languages and three screens make twelve pictures.
      Fresh(w, h);
      Fill(0, 0, false);
      tld->SetSelectedVehicle(player->vehicleData.at(0));
      Unlock("Desert1");
      zk::Localiser::Instance()->SetSelectedLanguage(code);
      const std::string size =
          std::string(code) + "-" + std::to_string(w) + "x" + std::to_string(h);
      // Builds names such as "select-9_CupSelect-ar-1024x768.png", so no picture overwrites
      // another. The frames afterwards let the requested picture be drawn.
      auto shot = [&](const std::string& what) {
        engine::RenderSystem::instance()->RequestScreenshot(std::string(dir) + "/select-" + what +
                                                            "-" + size + ".png");
        Frames(2);
      };
      Open<zk::SelectScreenBase>("5_WorldSelect", 150);
      shot("5_WorldSelect");
      auto* cups = Open<zk::CupSelectController>("9_CupSelect", 150);
      shot("9_CupSelect");
      // The cup's loading scene with the world of its first race.
      cups->Play();
      for (int i = 0; i < 200 && ActiveScene() != "0_LoadingCup"; ++i) Frames(1);
      Frames(40);
      shot("0_LoadingCup");
    }
  }
}

// Either mode panel starts its own mode in either reading direction; in Arabic the single race
// (read first) stands on the right, and a language switch on the open screen turns them round.
TEST_F(SelectionScreensTest, TheModeScreenSetsTheModeForItsTargetReadFromEitherSide) {
  struct Case {
    const char* panel;
    zk::GameMode mode;
    const char* scene;
  };
  auto* localiser = zk::Localiser::Instance();
  // Gives the horizontal middle of a panel found by name, or -1 when there is none by that name.
  auto across = [](const char* panel) {
    auto* go = engine::GameObject::Find(panel);
    return go ? ScreenCentre(go->transform()).x : -1.0f;
  };
  for (const char* code : {"en-gb", "ar"}) {
    const bool rtl = std::string(code) == "ar";
    for (const Case& c : {Case{"SingleRace", zk::GameMode::SingleRace, "5_WorldSelect"},
                          Case{"Cup", zk::GameMode::Cup, "9_CupSelect"}}) {
      SCOPED_TRACE(std::string(code) + " " + c.panel);
      localiser->SetSelectedLanguage(code);
      // Starts from the opposite mode, so a tap that changed nothing would be noticed.
      tld->SetSelectedGameMode(c.mode == zk::GameMode::Cup ? zk::GameMode::SingleRace
                                                           : zk::GameMode::Cup);
      Open<zk::ModePanel>("8_ModeSelect");
      EXPECT_EQ(across("SingleRace") > across("Cup"), rtl);
      // Two panels in all, one for each mode: if the layouts for both reading directions were
      // active together, there would be more.
      EXPECT_EQ(engine::FindObjectsOfType<zk::ModePanel>().size(), 2u) << "one layout shown";
      auto* go = engine::GameObject::Find(c.panel);
      ASSERT_NE(go, nullptr);
      Tap(go->GetComponent<engine::Button>(), 40);
      EXPECT_EQ(tld->SelectedGameMode(), c.mode);
      EXPECT_EQ(ActiveScene(), c.scene);
    }
  }
  // Switched while the screen is open, the panels change sides and still start their modes.
  localiser->SetSelectedLanguage("en-gb");
  Open<zk::ModePanel>("8_ModeSelect");
  localiser->SetSelectedLanguage("ar");
  Frames(5);
  EXPECT_GT(across("SingleRace"), across("Cup"));
  tld->SetSelectedGameMode(zk::GameMode::SingleRace);
  // The panel is looked up after the switch, so the tap lands where the Cup panel stands now.
  Tap(engine::GameObject::Find("Cup")->GetComponent<engine::Button>(), 40);
  EXPECT_EQ(tld->SelectedGameMode(), zk::GameMode::Cup);
  EXPECT_EQ(ActiveScene(), "9_CupSelect");
}

}  // namespace
