#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <string>
#include <vector>

#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputInjector.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/catalogue/HelmetData.h"
#include "game/ui/Carousel.h"
#include "game/ui/ConfirmationPanel.h"
#include "game/workshop/DraggableHelmet.h"
#include "game/workshop/HelmetCarouselItem.h"
#include "game/workshop/HelmetSceneController.h"
#include "game/workshop/Team.h"
#include "game/workshop/TeamMenuData.h"
#include "game/workshop/TeamSelectPanel.h"
#include "game/workshop/TeamSelectScene.h"
#include "tests/game/vehicle/GarageFixture.h"

namespace {

using testing_support::GarageFixture;
using zk::DraggableHelmet;
using zk::HelmetCarouselItem;
using zk::HelmetSceneController;
using zk::TeamSelectScene;

class TeamAndHelmetTest : public GarageFixture {
 protected:
  // The garage's "make" on slot 0: the slot being made is handed over, then the scene opens.
  void MakeInSlot(int slot) { tld->SetSelectedVehicle(player->vehicleData.at(slot)); }
  zk::VehicleData* Slot() const { return tld->SelectedVehicle(); }

  TeamSelectScene* OpenTeams() {
    engine::SceneManager::LoadScene("3_TeamSelectScene");
    Frames(60);
    return engine::FindObjectOfType<TeamSelectScene>();
  }
  HelmetSceneController* OpenHelmets() {
    engine::SceneManager::LoadScene("4.5_HelmetScene");
    Frames(90);
    return engine::FindObjectOfType<HelmetSceneController>();
  }
  // The centred helmet item after stepping the carousel to `index` at once.
  HelmetCarouselItem* CentreOn(HelmetSceneController* scene, int index) {
    scene->helmetCarousel->SetIndex(index, true);
    Frames(30);
    return scene->helmetCarousel->CurrentItem()->GetComponent<HelmetCarouselItem>();
  }
  int IndexOf(HelmetSceneController* scene, const std::string& id) {
    auto items = scene->helmetCarousel->Items();
    for (std::size_t i = 0; i < items.size(); ++i)
      if (items[i]->GetComponent<HelmetCarouselItem>()->Helmet()->Id() == id)
        return static_cast<int>(i);
    return -1;
  }
  // Drags the centred helmet's picture and lets go at `to` (screen pixels).
  void DragPictureTo(HelmetCarouselItem* item, glm::vec2 to) {
    engine::InputInjector::Drag(ScreenCentre(item->draggableHelmet), to, 12);
    Frames(40);
  }
  glm::vec2 Heads(HelmetSceneController* scene) {
    return (ScreenCentre(scene->charLeft) + ScreenCentre(scene->charRight)) * 0.5f +
           glm::vec2(0.0f, 120.0f);
  }
  zk::ConfirmationPanel* Dialog() const {
    return engine::FindObjectOfType<zk::ConfirmationPanel>();
  }
};

TEST_F(TeamAndHelmetTest, EveryTeamHasAPanelAndTheSwappedTeamStandsTheOtherWayRound) {
  MakeInSlot(0);
  TeamSelectScene* scene = OpenTeams();
  ASSERT_NE(scene, nullptr);
  EXPECT_TRUE(errors.empty()) << errors.front();
  const auto panels = scene->Panels();
  ASSERT_EQ(panels.size(), make->TeamsMenuData().size());
  for (std::size_t i = 0; i < panels.size(); ++i) {
    zk::TeamMenuData* data = make->TeamsMenuData()[i];
    SCOPED_TRACE(data->name());
    EXPECT_EQ(panels[i]->teamMenuData, data);
    // A team marked to swap shows its right character on the left.
    EXPECT_EQ(panels[i]->charLeft->skeletonDataAsset(),
              data->shouldSwapPositions ? data->charRight : data->charLeft);
    EXPECT_TRUE(panels[i]->charLeft->valid());
  }
  // Forcing a swap on one team data flips what the next visit shows.
  zk::TeamMenuData* first = make->TeamsMenuData().front();
  first->shouldSwapPositions = !first->shouldSwapPositions;
  scene = OpenTeams();
  EXPECT_EQ(scene->Panels().front()->charLeft->skeletonDataAsset(),
            first->shouldSwapPositions ? first->charRight : first->charLeft);
  first->shouldSwapPositions = !first->shouldSwapPositions;
}

TEST_F(TeamAndHelmetTest, ThePlayButtonPicksTheCentredTeamAndOpensTheHelmets) {
  MakeInSlot(0);
  TeamSelectScene* scene = OpenTeams();
  ASSERT_NE(scene, nullptr);
  // The play button grows in once the row has settled.
  EXPECT_GT(scene->playButton->transform()->localScale().x, 0.2f);
  scene->carousel->Next();
  Frames(80);
  zk::TeamSelectPanel* centred = scene->CentredPanel();
  ASSERT_NE(centred, nullptr);
  zk::Team* team = centred->teamMenuData->team;
  Tap(scene->playButton.get(), 60);
  ASSERT_NE(Slot()->team, nullptr);
  EXPECT_EQ(Slot()->team, team);
  EXPECT_EQ(ActiveScene(), "4.5_HelmetScene");
}

TEST_F(TeamAndHelmetTest, EveryHelmetIsListedTwiceInCatalogueOrder) {
  MakeInSlot(0);
  HelmetSceneController* scene = OpenHelmets();
  ASSERT_NE(scene, nullptr);
  EXPECT_TRUE(errors.empty()) << errors.front();
  std::vector<zk::HelmetData*> listed;
  for (engine::GameObject* go : scene->helmetCarousel->Items())
    listed.push_back(go->GetComponent<HelmetCarouselItem>()->Helmet());
  std::vector<zk::HelmetData*> expected = make->Helmets;
  expected.insert(expected.end(), make->Helmets.begin(), make->Helmets.end());
  EXPECT_EQ(listed, expected);
  // Nothing chosen yet: the marker shows, the continue button waits.
  EXPECT_FALSE(scene->HasSelectedHelmet);
  EXPECT_TRUE(Shown(scene->selectedHelmetPosition));
  EXPECT_FLOAT_EQ(scene->continueButton->transform()->localScale().x, 0.0f);
}

TEST_F(TeamAndHelmetTest, ADropCountsBelowTheCentreLineBetweenTheHeadsOnly) {
  struct Case {
    glm::vec3 at;
    bool dropped;
  };
  const std::vector<Case> cases = {
      {{0, -200, 0}, true},     {{149, -1, 0}, true},    {{-149, -300, 0}, true},
      {{0, 0, 0}, false},       {{0, 1, 0}, false},      {{150, -100, 0}, false},
      {{-150, -100, 0}, false}, {{400, -100, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
    EXPECT_EQ(DraggableHelmet::IsDropPosition(c.at), c.dropped);
  }
}

TEST_F(TeamAndHelmetTest, DraggingAnOwnedHelmetOntoTheHeadsChoosesIt) {
  MakeInSlot(0);
  HelmetSceneController* scene = OpenHelmets();
  ASSERT_NE(scene, nullptr);
  // The first helmet of the catalogue is the free one every player has.
  HelmetCarouselItem* item = CentreOn(scene, 0);
  ASSERT_TRUE(item->draggableHelmet->canDrag);
  const glm::vec2 home = ScreenCentre(item->draggableHelmet);
  DragPictureTo(item, Heads(scene));
  EXPECT_TRUE(scene->HasSelectedHelmet);
  EXPECT_EQ(Slot()->helmet, item->Helmet());
  EXPECT_TRUE(Shown(scene->helmetImage));
  EXPECT_EQ(scene->helmetImage->sprite(), item->Helmet()->SelectionImage());
  EXPECT_FALSE(Shown(scene->selectedHelmetPosition));
  // The picture is back in its place in the row, and the continue button has grown in.
  EXPECT_NEAR(glm::distance(ScreenCentre(item->draggableHelmet), home), 0.0f, 1.0f);
  EXPECT_GT(scene->continueButton->transform()->localScale().x, 0.9f);
  Tap(scene->continueButton.get(), 60);
  EXPECT_EQ(ActiveScene(), "4_MakeScene");
}

TEST_F(TeamAndHelmetTest, AHelmetLetGoAwayFromTheHeadsGoesBackAndChangesNothing) {
  MakeInSlot(0);
  HelmetSceneController* scene = OpenHelmets();
  ASSERT_NE(scene, nullptr);
  HelmetCarouselItem* item = CentreOn(scene, 0);
  const glm::vec2 home = ScreenCentre(item->draggableHelmet);
  // Level with the heads but far to the side, then above the centre line.
  for (glm::vec2 to : {Heads(scene) + glm::vec2(400.0f, 0.0f), glm::vec2(640.0f, 500.0f)}) {
    DragPictureTo(item, to);
    EXPECT_FALSE(scene->HasSelectedHelmet);
    EXPECT_EQ(Slot()->helmet, nullptr);
    EXPECT_NEAR(glm::distance(ScreenCentre(item->draggableHelmet), home), 0.0f, 1.0f);
    EXPECT_EQ(item->draggableHelmet->transform()->parent(), item->transform());
  }
}

TEST_F(TeamAndHelmetTest, BuyingAHelmetNeedsTheCoinsAndTheYes) {
  MakeInSlot(0);
  // The dearest helmet, one coin short.
  zk::HelmetData* dear = make->Helmets.front();
  for (zk::HelmetData* h : make->Helmets)
    if (h->Cost() > dear->Cost()) dear = h;
  ASSERT_GT(dear->Cost(), 0);
  player->SetNumCoins(dear->Cost() - 1);
  HelmetSceneController* scene = OpenHelmets();
  ASSERT_NE(scene, nullptr);
  HelmetCarouselItem* item = CentreOn(scene, IndexOf(scene, dear->Id()));
  EXPECT_TRUE(item->PriceShown());
  EXPECT_FALSE(item->draggableHelmet->canDrag);
  Tap(item->draggableHelmet, 60);
  EXPECT_EQ(Dialog(), nullptr);
  EXPECT_EQ(player->NumCoins(), dear->Cost() - 1);
  EXPECT_FALSE(player->Inventory->CheckForItem(dear));

  // With exactly enough: the question, a "no" that changes nothing, then a "yes".
  player->SetNumCoins(dear->Cost());
  scene = OpenHelmets();
  const int index = IndexOf(scene, dear->Id());
  item = CentreOn(scene, index);
  Tap(item->draggableHelmet, 60);
  ASSERT_NE(Dialog(), nullptr);
  Tap(Dialog()->noButton, 60);
  EXPECT_EQ(Dialog(), nullptr);
  EXPECT_EQ(player->NumCoins(), dear->Cost());
  Tap(item->draggableHelmet, 60);
  ASSERT_NE(Dialog(), nullptr);
  Tap(Dialog()->yesButton, 60);
  EXPECT_EQ(player->NumCoins(), 0);
  EXPECT_TRUE(player->Inventory->CheckForItem(dear));
  // The row is filled again at the same place; the bought helmet may now be dragged.
  EXPECT_EQ(scene->helmetCarousel->CurrentIndex(), index);
  item = scene->helmetCarousel->CurrentItem()->GetComponent<HelmetCarouselItem>();
  EXPECT_EQ(item->Helmet(), dear);
  EXPECT_TRUE(item->draggableHelmet->canDrag);
  EXPECT_FALSE(item->PriceShown());
}

TEST_F(TeamAndHelmetTest, TeamAndHelmetChosenForABuiltVehicleSurviveASaveAndARestart) {
  Fill(0, 1, false);
  MakeInSlot(0);
  TeamSelectScene* teams = OpenTeams();
  ASSERT_NE(teams, nullptr);
  // A team other than the vehicle's own.
  while (teams->CentredPanel()->teamMenuData->team == Slot()->team) {
    teams->carousel->Next();
    Frames(60);
  }
  zk::Team* team = teams->CentredPanel()->teamMenuData->team;
  Tap(teams->playButton.get(), 60);
  HelmetSceneController* scene = engine::FindObjectOfType<HelmetSceneController>();
  ASSERT_NE(scene, nullptr);
  Frames(60);
  // The vehicle's own helmet shows; give the player another and drag that one on.
  zk::HelmetData* own = Slot()->helmet;
  ASSERT_NE(own, nullptr);
  EXPECT_TRUE(scene->HasSelectedHelmet);
  zk::HelmetData* chosen =
      own == make->Helmets.back() ? make->Helmets.front() : make->Helmets.back();
  player->Inventory->AddToInventory(chosen, false, true);
  scene->RefreshCarousel();
  HelmetCarouselItem* item = CentreOn(scene, IndexOf(scene, chosen->Id()));
  ASSERT_TRUE(item->draggableHelmet->canDrag);
  DragPictureTo(item, Heads(scene));
  EXPECT_EQ(Slot()->helmet, chosen);
  zk::DataManager::Instance()->Save();
  const std::string teamId = team->Id();
  const std::string helmetId = chosen->Id();

  // A restart on the same private folder (every asset is loaded anew).
  Stop();
  Start(1280, 720);
  zk::VehicleData* reloaded = player->vehicleData.at(0);
  ASSERT_TRUE(reloaded->IsSaveable());
  EXPECT_EQ(reloaded->DNA()->teamId, teamId);
  EXPECT_EQ(reloaded->DNA()->helmetId, helmetId);
  EXPECT_TRUE(player->Inventory->CheckForItem(helmetId));
}

}  // namespace

// With ZK_SHOT_DIR set, writes the team selection, the helmet screen before and after a helmet
// is put on, and the purchase question, at 16:9 and at 4:3, to look at.
TEST_F(TeamAndHelmetTest, Screenshots) {
  const char* dir = std::getenv("ZK_SHOT_DIR");
  if (dir == nullptr || *dir == '\0') GTEST_SKIP() << "set ZK_SHOT_DIR to write the pictures";
  struct Size {
    int w, h;
  };
  for (Size size : {Size{1280, 720}, Size{1024, 768}}) {
    Fresh(size.w, size.h);
    const std::string suffix = "-" + std::to_string(size.w) + "x" + std::to_string(size.h) + ".png";
    auto shoot = [&](const std::string& name) {
      const std::string path = std::string(dir) + "/" + name + suffix;
      engine::RenderSystem::instance()->RequestScreenshot(path);
      Frames(2);
      EXPECT_TRUE(std::filesystem::exists(path)) << path;
    };
    MakeInSlot(0);
    OpenTeams();
    Frames(60);
    shoot("teams");
    HelmetSceneController* scene = OpenHelmets();
    shoot("helmets");
    DragPictureTo(CentreOn(scene, 0), Heads(scene));
    Frames(60);
    shoot("helmets-on");
    HelmetCarouselItem* item = CentreOn(scene, 1);
    Tap(item->draggableHelmet, 80);
    shoot("helmets-buy");
  }
}
