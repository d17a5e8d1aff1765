/*
 * Drives the end of a race and checks what follows: booked coins and records, the save, the queue
 * of unlocks, the scene reached, the cup table and the screen layout. A test opens the race scene
 * on a level with OpenRace, ends the race through Finish or FinishAt, then lets time run with
 * Seconds, which counts 0.02 s to a frame, until the screen it wants is up. Controller, Panel and
 * Unlocks look the object up at each call, so they follow a newly loaded scene. Player progress
 * and cup standings outlive a single race, which the cup test relies on and the loops over cases
 * must allow for.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/LevelStats.h"
#include "game/core/UnlockNotification.h"
#include "game/localisation/Localiser.h"
#include "game/localisation/TextElementLocaliser.h"
#include "game/race/RaceAnimController.h"
#include "game/results/CupData.h"
#include "game/results/CupProgressPanel.h"
#include "game/results/CupStandingsPanel.h"
#include "game/results/CupStandingsRow.h"
#include "game/results/CupStart.h"
#include "game/results/CupWinCelebration.h"
#include "game/results/NewRecord.h"
#include "game/results/WorldData.h"
#include "game/services/RewardAdPanel.h"
#include "game/ui/NarrowScreenLayout.h"
#include "tests/game/results/ResultsFixture.h"

namespace {

using testing_support::ResultsFixture;
using zk::NewRecord;

class RaceResultsTest : public ResultsFixture {};

TEST_F(RaceResultsTest, ASingleRaceBooksCoinsAndRecordsAgainstTheStoredBest) {
  struct Case {
    const char* name;
    zk::LevelStats before;
    int place;
    float time;
    int coins;
    NewRecord expected;
    // Expected visibility of the two badges on the panel. In the table they match the last two
    // flags of the expected record.
    bool timeBadge, coinsBadge;
  };
  // Stored best: 2nd place, 40 s, 5 coins, 2 stars.
  const zk::LevelStats best{.numPlays = 1,
                            .numFinishes = 1,
                            .starCount = 2,
                            .highestPosition = 2,
                            .fastestTime = 40.0f,
                            .coinsCollected = 5};
  // Taking "a win" as an example: place 1 beats the stored 2, 39.0 s beats 40 s, but 5 coins only
  // equal the stored 5, so the coin flag stays false. A tie is never a record, for time or for
  // coins.
  const std::vector<Case> cases = {
      {"first play", {}, 3, 50.0f, 4, {true, true, true, true}, true, true},
      {"better time", best, 2, 35.5f, 5, {false, false, true, false}, true, false},
      {"worse time", best, 2, 45.0f, 3, {false, false, false, false}, false, false},
      {"same time is no record", best, 2, 40.0f, 5, {false, false, false, false}, false, false},
      {"more coins", best, 3, 48.0f, 9, {false, false, false, true}, false, true},
      {"a win", best, 1, 39.0f, 5, {true, true, true, false}, true, false},
  };
  zk::LevelData* level = Level("Forest2");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Overwrites whatever the previous case's finish left for this level. Without it a case would
    // be judged against that result instead of its own stored best.
    player->Stats.levelStats.GetOrAdd(level->AssetKey()) = c.before;
    // Read afresh in each case because the coin balance keeps growing over the loop; only the
    // difference is checked.
    const int coinsBefore = player->NumCoins();
    OpenRace(level);
    ASSERT_NE(Controller(), nullptr);
    FinishAt(c.place, c.time, c.coins);
    // Booked at once: the coins and the level's records.
    EXPECT_EQ(player->NumCoins(), coinsBefore + c.coins);
    // Checked before any frame runs, so booking must happen inside the finish itself and not when
    // the panel appears.
    EXPECT_EQ(player->Stats.NewRecord(), c.expected);
    EXPECT_FALSE(Panel()->Showing());
    // 3.3 s is 165 frames, enough for the delay before the panel shows.
    Seconds(3.3f);
    ASSERT_TRUE(Panel()->Showing());
    EXPECT_EQ(Panel()->timeRecord->activeSelf(), c.timeBadge);
    EXPECT_EQ(Panel()->coinsRecord->activeSelf(), c.coinsBadge);
    EXPECT_EQ(Panel()->postionText->text(), std::to_string(c.place));
    EXPECT_EQ(Panel()->coinsText->text(), std::to_string(c.coins));
    // Places 1, 2 and 3 give 3, 2 and 1 stars; from fourth place on there are none.
    EXPECT_EQ(Panel()->Results().StarCount, c.place <= 3 ? 4 - c.place : 0);
  }
}

TEST_F(RaceResultsTest, TheProgressIsSavedThreeSecondsAfterTheFinish) {
  OpenRace(Level("Forest1"));
  const int coinsBefore = player->NumCoins();
  FinishAt(1, 30.0f, 7);
  Seconds(2.5f);
  // At 2.5 s there may be no save file yet, or one that still holds the old balance; both mean
  // that the finish has not been written.
  auto early = SavedFile();
  EXPECT_TRUE(!early || early->coinCount == coinsBefore);
  // Brings the time since the finish to 3.3 s, just past the save.
  Seconds(0.8f);
  EXPECT_TRUE(Controller()->Saved());
  auto saved = SavedFile();
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(saved->coinCount, coinsBefore + 7);
  // A restart reads the same progress back.
  Stop();
  Start(1280, 720);
  EXPECT_EQ(player->NumCoins(), coinsBefore + 7);
  // The level is looked up again after the restart, so both the asset and the stats come from the
  // new session.
  const zk::LevelStats stats = player->Stats.GetLevelStats(Level("Forest1"));
  EXPECT_EQ(stats.highestPosition, 1);
  EXPECT_FLOAT_EQ(stats.fastestTime, 30.0f);
  // Finishing Forest1 also unlocks the level after it, and that unlock has to survive the restart.
  EXPECT_NE(std::find(player->unlockedSingleRaceLevels.begin(),
                      player->unlockedSingleRaceLevels.end(), "Forest2"),
            player->unlockedSingleRaceLevels.end());
}

// Follows each choice on the results panel to the scene it leads to. Within a world Continue moves
// the selection on, as from Forest1 to Forest2; on a world's last level the selection stays and
// the garage opens. The cases share one session, so the unlock screen and the ad offer may or may
// not turn up, and the loop handles both when they do.
TEST_F(RaceResultsTest, ContinueGoesOnWithinAWorldAndHomeAtItsEnd) {
  struct Case {
    const char* level;
    zk::ResultsPanel::Choice choice;
    std::string scene;
    std::string selectedAfter;
  };
  const std::vector<Case> cases = {
      {"Forest1", zk::ResultsPanel::Choice::Continue, "6_LevelSelect", "Forest2"},
      {"Forest4", zk::ResultsPanel::Choice::Continue, "2_GarageScene", "Forest4"},
      {"Volcanic4", zk::ResultsPanel::Choice::Continue, "2_GarageScene", "Volcanic4"},
      {"Forest2", zk::ResultsPanel::Choice::Levels, "5_WorldSelect", "Forest2"},
      {"Forest2", zk::ResultsPanel::Choice::Replay, "7_Race", "Forest2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.level) + " -> " + c.scene);
    OpenRace(Level(c.level));
    FinishAt(2, 40.0f, 1);
    Seconds(3.3f);
    Panel()->Press(c.choice);
    Seconds(0.5f);
    // A world's end has its new world to show first.
    if (Unlocks()->Showing()) {
      // Gives the continue button time to appear, as it starts at scale zero and cannot be tapped
      // at once.
      Seconds(3.5f);
      Tap(Unlocks()->continueBtn.get(), 30);
    }
    // Every second time the reward-ad offer comes first: no thanks.
    Seconds(2.0f);
    // The search yields null when no offer is open, and the block is then skipped.
    if (auto* offer = engine::FindObjectOfType<zk::RewardAdPanel>()) {
      Seconds(1.0f);
      offer->noBtn->Press();
    }
    // Leaves time for the scene change to finish before the active scene is read.
    Seconds(3.0f);
    EXPECT_EQ(ActiveScene(), c.scene);
    EXPECT_EQ(tld->SelectedLevel()->AssetKey(), c.selectedAfter);
  }
}

// Fourth place with no coins is enough to open the next world, so the unlock depends on finishing
// and not on a podium place. The rest of the test follows the queue as it is shown from the back:
// cup, vehicle, world.
TEST_F(RaceResultsTest, AWorldsLastLevelQueuesTheNextWorldAndTheUnlocksPlayNewestFirst) {
  OpenRace(Level("Forest4"));
  FinishAt(4, 60.0f, 0);
  ASSERT_EQ(player->UnlockNotifications().size(), 1u);
  EXPECT_EQ(player->UnlockNotifications()[0].Type(), zk::UnlockNotificationType::World);
  EXPECT_EQ(tld->JustUnlockedLevel(), Level("Desert1"));
  EXPECT_EQ(tld->JustUnlockedWorld(), engine::AssetDatabase::Get<zk::WorldData>("Desert"));
  // Two more queued behind it: a body and a cup.
  auto* cup = engine::AssetDatabase::Get<zk::CupData>("RainbowCup");
  // The world's sprite is borrowed for the vehicle entry, since the test looks only at which
  // holder is visible and not at the picture.
  auto* body = player->UnlockNotifications()[0].UnlockSprite();
  player->UnlockNotifications().push_back({zk::UnlockNotificationType::Vehicle, body});
  player->UnlockNotifications().push_back({zk::UnlockNotificationType::Cup, cup->CupSprite()});
  Seconds(3.3f);
  zk::UnlockScreen* screen = Unlocks();
  bool completed = false;
  screen->OnComplete.Add(this, [&completed] { completed = true; });
  screen->Show();
  // Show takes the whole queue over at once, so the entries are gone from the player before the
  // first one has been seen.
  EXPECT_TRUE(player->UnlockNotifications().empty());
  // Joins the names of all visible holders, so comparing with "cup " also proves that the vehicle
  // and world holders are hidden.
  auto shown = [&] {
    std::string s;
    if (screen->cupImage->gameObject()->activeInHierarchy()) s += "cup ";
    if (screen->vehicleImage->gameObject()->activeInHierarchy()) s += "vehicle ";
    if (screen->worldHolder->activeInHierarchy()) s += "world ";
    return s;
  };
  Seconds(0.6f);
  EXPECT_EQ(shown(), "cup ");
  // The button is still at scale zero while the first unlock comes in, and has grown by the time
  // the second is up.
  EXPECT_FLOAT_EQ(screen->continueBtn->transform()->localScale().x, 0.0f);
  Seconds(3.25f);  // 3.85 s
  EXPECT_EQ(shown(), "vehicle ");
  EXPECT_GT(screen->continueBtn->transform()->localScale().x, 0.0f);
  Seconds(3.25f);  // 7.1 s
  EXPECT_EQ(shown(), "world ");
  Seconds(5.0f);  // the oldest stays
  EXPECT_EQ(shown(), "world ");
  // The last unlock waits for the player: running out of entries does not complete the screen,
  // only the tap does.
  EXPECT_FALSE(completed);
  Tap(screen->continueBtn.get(), 30);
  EXPECT_TRUE(completed);
  EXPECT_FALSE(screen->panel->activeSelf());
}

// With nothing queued, Show must call its subscribers before it returns, with no frame in between;
// a caller waiting for OnComplete would otherwise be stuck behind a panel that never opens.
TEST_F(RaceResultsTest, AnEmptyQueueCompletesAtOnceWithoutThePanel) {
  OpenRace(Level("Forest1"));
  zk::UnlockScreen* screen = Unlocks();
  int completed = 0;
  screen->OnComplete.Add(this, [&completed] { ++completed; });
  screen->Show();
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(screen->panel->activeSelf());
  // Subscribers are dropped on closing.
  screen->Show();
  EXPECT_EQ(completed, 1);
}

TEST_F(RaceResultsTest, ACupRunsThroughItsLastRaceToTheWinAndTheNextCup) {
  auto* cup = engine::AssetDatabase::Get<zk::CupData>("SunnyCup");
  ASSERT_TRUE(zk::StartCup(cup, *tld, *config, *standings));
  const auto opponents = standings->OpponentTeams();
  std::vector<const zk::Team*> order = {PlayerTeam()};
  // The player comes first in the order, and Finish gives team i the time 40 + i seconds, so the
  // player wins each race with 40 s against 41 s, 42 s and so on.
  order.insert(order.end(), opponents.begin(), opponents.end());
  for (int race = 0; race < cup->LevelCount(); ++race) {
    SCOPED_TRACE("race " + std::to_string(race + 1));
    // On later passes this shows that the previous Continue selected the cup's next level; the
    // scene name alone cannot, as it is "7_Race" both before and after.
    ASSERT_EQ(tld->SelectedLevel(), cup->Levels()[static_cast<std::size_t>(race)]);
    OpenRace(tld->SelectedLevel());
    Finish(order, 40.0f, 2);
    // The standings move on as soon as the race ends, before the table is shown.
    EXPECT_EQ(standings->CurrLevelIndex(), race + 1);
    Seconds(3.3f);
    auto* table = engine::FindObjectOfType<zk::CupStandingsPanel>();
    ASSERT_TRUE(table->IsShowing());
    const auto rows = table->ActiveRows();
    ASSERT_EQ(rows.size(), order.size());
    EXPECT_TRUE(rows[0]->IsPlayer);
    // The table first shows the race result, with the place in this column. After Continue the
    // same column holds the total points.
    EXPECT_EQ(rows[0]->col2Text->text(), "#1");
    // Continue: the leaderboard; after the first race nobody has moved.
    Controller()->continueBtn->Press();
    Seconds(0.5f);
    if (race == 0) {
      for (auto* row : rows) EXPECT_EQ(row->Change, 0);
    }
    // Lets the leaderboard animation run out, so that the second press moves on from a table at
    // rest.
    Seconds(8.0f);
    EXPECT_FALSE(table->Animating());
    EXPECT_EQ(rows[0]->col2Text->text(), std::to_string(rows[0]->Points));
    Controller()->continueBtn->Press();
    // After the last race Continue leads to the celebration inside the race scene, so there is no
    // scene change to wait for.
    if (race + 1 < cup->LevelCount()) {
      Seconds(6.0f);
      EXPECT_EQ(ActiveScene(), "7_Race");
    }
  }
  EXPECT_TRUE(standings->HasCupFinished());
  EXPECT_TRUE(standings->DidPlayerWin());
  Seconds(1.0f);
  EXPECT_EQ(ActiveScene(), "7_Race");
  auto* celebration = engine::FindObjectOfType<zk::CupWinCelebration>();
  ASSERT_TRUE(celebration->Showing());
  EXPECT_EQ(player->Stats.GetCupStats(cup).numWins, 1);
  // The next cup is unlocked and announced after the celebration.
  EXPECT_FALSE(engine::AssetDatabase::Get<zk::CupData>("RainbowCup")->IsLocked());
  EXPECT_FALSE(player->UnlockNotifications().empty());
  Seconds(3.5f);
  // The same button now closes the celebration, and the unlock screen takes its place. Only when
  // that is dismissed does the game leave for the mode select.
  Controller()->continueBtn->Press();
  Seconds(0.5f);
  EXPECT_TRUE(Unlocks()->Showing());
  EXPECT_FALSE(celebration->Showing());
  Seconds(5.0f);
  Tap(Unlocks()->continueBtn.get(), 30);
  Seconds(4.0f);
  EXPECT_EQ(ActiveScene(), "8_ModeSelect");
}

// In Arabic the cup table reads right to left: the team column on the right, the times on the
// left, the player's arrow on the right pointing at the row; back in English it is as authored.
TEST_F(RaceResultsTest, TheCupTableReadsRightToLeftInArabic) {
  auto* cup = engine::AssetDatabase::Get<zk::CupData>("SunnyCup");
  ASSERT_TRUE(zk::StartCup(cup, *tld, *config, *standings));
  const auto opponents = standings->OpponentTeams();
  std::vector<const zk::Team*> order = {PlayerTeam()};
  order.insert(order.end(), opponents.begin(), opponents.end());
  // Set before the scene loads, so the table is built in Arabic; the loop then switches it to
  // English while it is open.
  zk::Localiser::Instance()->SetSelectedLanguage("ar");
  OpenRace(tld->SelectedLevel());
  Finish(order, 40.0f, 2);
  Seconds(3.3f);
  auto* table = engine::FindObjectOfType<zk::CupStandingsPanel>();
  ASSERT_TRUE(table->IsShowing());
  auto x = [](engine::Component* c) { return c->transform()->position().x; };
  auto* arrow = table->playerTeamArrow->GetComponent<engine::Image>();
  for (const char* code : {"ar", "en-gb"}) {
    SCOPED_TRACE(code);
    zk::Localiser::Instance()->SetSelectedLanguage(code);
    // Lets the language change reach the layout before positions are read.
    Frames(2);
    const bool rtl = std::string(code) == "ar";
    for (zk::CupStandingsRow* row : table->ActiveRows()) {
      // Comparing the result with rtl covers both directions in one check: the icon must be right
      // of the second column in Arabic and must not be in English.
      EXPECT_EQ(x(row->icon) > x(row->col2Text), rtl);
      EXPECT_EQ(x(row->col2Text) > x(row->col3Text), rtl);
    }
    EXPECT_EQ(x(arrow) > x(table->ActiveRows().front()->col2Text), rtl);
    EXPECT_EQ(arrow->sprite() == table->playerTeamArrowRTL, rtl);
  }
}

// In Arabic each results row reads from the right: picture, then value, the record badge on the
// left; both layouts carry the race's values, so switching the language on the panel loses none.
TEST_F(RaceResultsTest, TheResultsRowsReadRightToLeftInArabic) {
  zk::Localiser::Instance()->SetSelectedLanguage("ar");
  OpenRace(Level("Forest2"));
  FinishAt(2, 35.4f, 6);  // a first play: both records are new
  Seconds(3.3f);
  zk::ResultsPanel* panel = Panel();
  ASSERT_TRUE(panel->Showing());
  // Stops here if a right-to-left element is not set, because the loop below dereferences them.
  ASSERT_TRUE(panel->postionTextRTL && panel->timeTextRTL && panel->coinsTextRTL &&
              panel->timeRecordRTL && panel->coinsRecordRTL);
  auto x = [](engine::Component* c) { return c->transform()->position().x; };
  auto xo = [](engine::GameObject* go) { return go->transform()->position().x; };
  const float middle = xo(panel->fg);
  // Arabic comes twice to show that the values and the layout survive a switch away and back.
  for (const char* code : {"ar", "en-gb", "ar"}) {
    SCOPED_TRACE(code);
    zk::Localiser::Instance()->SetSelectedLanguage(code);
    Frames(2);
    const bool rtl = std::string(code) == "ar";
    // Each layout has its own set of elements, so the checks pick the set that should be visible
    // for the language.
    engine::Text* place = rtl ? panel->postionTextRTL : panel->postionText;
    engine::Text* time = rtl ? panel->timeTextRTL : panel->timeText;
    engine::Text* coins = rtl ? panel->coinsTextRTL : panel->coinsText;
    engine::GameObject* timeBadge = rtl ? panel->timeRecordRTL : panel->timeRecord;
    engine::GameObject* coinsBadge = rtl ? panel->coinsRecordRTL : panel->coinsRecord;
    for (engine::Text* t : {place, time, coins}) {
      EXPECT_TRUE(Shown(t));
      // The values lie left of the panel's middle in Arabic, with the picture to their right, and
      // on the other side in English.
      EXPECT_EQ(x(t) < middle, rtl);
    }
    EXPECT_FALSE(Shown(rtl ? panel->coinsText : panel->coinsTextRTL));
    EXPECT_EQ(place->text(), "2");
    // 35.4 s appears as whole seconds.
    EXPECT_EQ(time->text(), "35");
    EXPECT_EQ(coins->text(), "6");
    for (engine::GameObject* badge : {timeBadge, coinsBadge}) {
      EXPECT_TRUE(badge->activeInHierarchy());
      EXPECT_EQ(xo(badge) < middle, rtl);
    }
  }
}

// The cup table, the cup's race track, the two team characters and the continue button stay
// clear of each other and on screen, from 4:3 to wide screens; 16:9 keeps its side-by-side
// layout.
TEST_F(RaceResultsTest, TheCupResultsKeepBothCharactersInViewAtEveryScreenShape) {
  struct Case {
    int w, h;
    bool narrow;
  };
  using Box = std::pair<glm::vec2, glm::vec2>;
  // Corners 0 and 2 are diagonal opposites, used as the minimum and maximum of the box. The
  // transform must be a RectTransform, as the cast result is used unchecked.
  auto box = [](engine::Transform* t) {
    const auto k = dynamic_cast<engine::RectTransform*>(t)->GetWorldCorners();
    return Box(glm::vec2(k[0]), glm::vec2(k[2]));
  };
  // Two boxes are apart if a gap lies between them on at least one axis. Touching edges count as
  // apart: x from 0 to 100 and x from 100 to 200 do not overlap.
  auto apart = [](const Box& a, const Box& b) {
    return a.second.x <= b.first.x || b.second.x <= a.first.x || a.second.y <= b.first.y ||
           b.second.y <= a.first.y;
  };
  // The width to height ratios are about 1.78, 1.33, 1.6 and 2.22; the 1.33 and 1.6 screens are
  // expected to use the narrow layout.
  for (const Case& c : {Case{1280, 720, false}, Case{1024, 768, true}, Case{1280, 800, true},
                        Case{1600, 720, false}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    // Each shape begins anew, so the steps from the fixture's SetUp are repeated here. The vehicle
    // must be selected before PlayerTeam is called, because the team is read from it.
    Fresh(c.w, c.h);
    raceInfo = engine::AssetDatabase::Get<zk::RaceInfoData>("RaceInfoData");
    standings = engine::AssetDatabase::Get<zk::CupStandings>("CupStandings");
    Fill(0, 0, false);
    tld->SetSelectedVehicle(player->vehicleData.at(0));
    auto* cup = engine::AssetDatabase::Get<zk::CupData>("SunnyCup");
    ASSERT_TRUE(zk::StartCup(cup, *tld, *config, *standings));
    std::vector<const zk::Team*> order = {PlayerTeam()};
    const auto opponents = standings->OpponentTeams();
    order.insert(order.end(), opponents.begin(), opponents.end());
    OpenRace(tld->SelectedLevel());
    Finish(order, 40.0f, 2);
    Seconds(4.0f);
    auto* table = engine::FindObjectOfType<zk::CupStandingsPanel>();
    auto* track = engine::FindObjectOfType<zk::CupProgressPanel>();
    auto* anim = engine::FindObjectOfType<zk::RaceAnimController>();
    ASSERT_TRUE(table && track && anim && table->IsShowing());
    // The layout component sits on the parent of the table's panel, not on the panel itself.
    auto* layout =
        table->panel->transform()->parent()->gameObject()->GetComponent<zk::NarrowScreenLayout>();
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->IsNarrow(), c.narrow);
    // World corners are compared directly with the screen size in pixels, from (0, 0) to (w, h).
    const Box screen(glm::vec2(0.0f), glm::vec2(static_cast<float>(c.w), static_cast<float>(c.h)));
    const Box tableBox = box(table->panel->transform());
    const Box trackBox = box(track->transform());
    const Box continueBox = box(Controller()->continueBtn->transform());
    EXPECT_TRUE(apart(tableBox, trackBox));
    EXPECT_TRUE(apart(tableBox, continueBox));
    for (const Box& b : {tableBox, trackBox}) {
      EXPECT_GE(b.first.x, screen.first.x);
      EXPECT_GE(b.first.y, screen.first.y);
      EXPECT_LE(b.second.x, screen.second.x);
      EXPECT_LE(b.second.y, screen.second.y);
    }
    for (engine::Component* character : {anim->charLeft, anim->charRight}) {
      ASSERT_NE(character, nullptr);
      // The body: the middle half of the character's box (its sides hold only the raised arms).
      Box body = box(character->transform());
      // Worked out before either side moves. A box from x = 100 to 300 gives a quarter of 50 and a
      // body from 150 to 250.
      const float quarter = (body.second.x - body.first.x) * 0.25f;
      body.first.x += quarter;
      body.second.x -= quarter;
      // Asks only that the body overlaps the screen, so a character may be partly cut off by the
      // edge, while the table and track above must fit completely.
      EXPECT_FALSE(apart(body, screen)) << character->gameObject()->name() << " is off screen";
      EXPECT_TRUE(apart(body, tableBox)) << character->gameObject()->name() << " behind the table";
      EXPECT_TRUE(apart(body, trackBox)) << character->gameObject()->name() << " behind the track";
    }
  }
}

}  // namespace
