/*
 * Drives the language panel from its asset template with injected taps and checks what the player
 * sees and what gets stored. Each test starts with a new data folder and a canvas to hold the
 * panel. A tap on a language only marks it; continue applies it to the Localiser and the player
 * data and writes the save file, while close drops it. The tests follow that path for a first
 * launch, for a player who already has a language and for a panel opened from the settings.
 */
#include "game/localisation/LanguagePanel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputInjector.h"
#include "engine/serial/AssetDatabase.h"
#include "engine/serial/SceneFile.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/DataManager.h"
#include "game/core/PlayerData.h"
#include "game/localisation/LanguageButton.h"
#include "game/localisation/Localiser.h"
#include "game/ui/SettingsPanel.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDir.h"

namespace {

using zk::LanguageButton;
using zk::LanguagePanel;
using zk::Localiser;

// The shipped panel template over a fresh player, driven by taps as a finger would.
class LanguagePanelTest : public testing_support::EngineTest {
 protected:
  LanguagePanelTest() {
    assetsDir = ZK_ASSETS_DIR;
    generatedDir = ZK_GENERATED_DIR;
  }
  void SetUp() override {
    // The data folder has to be set before the base SetUp starts the engine, so that saves go to
    // this test's own folder.
    dataDir = folder.path();
    EngineTest::SetUp();
    ASSERT_TRUE(errors.empty()) << errors.front();
    player = engine::AssetDatabase::Get<zk::PlayerData>("PlayerData");
    zk::DataManager::Ensure();
    zk::Localiser::Ensure();
    auto* canvasObject = engine::GameObject::Create("Canvas");
    canvasObject->AddComponent<engine::Canvas>()->UpdateRoot();
    canvas = canvasObject->transform();
  }
  // Steps one frame after creating the panel, so the tests look at it once it has been through a
  // frame.
  LanguagePanel* Open() {
    auto* panel = engine::InstantiateAs<LanguagePanel>(
        engine::AssetDatabase::GetTemplate("LanguagePanel"), canvas);
    Frames(1);
    return panel;
  }
  // Gives null for an unknown code. Most callers use the result directly, so they must pass a code
  // the panel offers.
  static LanguageButton* ButtonFor(LanguagePanel* panel, const std::string& code) {
    for (LanguageButton* b : panel->languageButtons)
      if (b->languageCode == code) return b;
    return nullptr;
  }
  // Taps the middle of the component, taken as half the sum of two opposite corners: (100, 200)
  // and (300, 260) give (200, 230). The component must sit on an object with a RectTransform,
  // since the cast result is used unchecked. Two frames follow so that the tap is handled.
  void Tap(engine::Component* c) {
    const auto corners = dynamic_cast<engine::RectTransform*>(c->transform())->GetWorldCorners();
    engine::InputInjector::Tap(glm::vec2(corners[0] + corners[2]) * 0.5f);
    Frames(2);
  }
  // A missing file reads as an empty string, so a search in it simply finds nothing.
  std::string SavedFile() const {
    std::ifstream in(std::filesystem::path(folder.path()) / "gameSave.json");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // False for null and also when a parent is switched off, not just the object itself.
  static bool Shown(engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }

  testing_support::TempDir folder;
  zk::PlayerData* player = nullptr;
  engine::Transform* canvas = nullptr;
};

TEST_F(LanguagePanelTest, OffersEveryLanguageByItsOwnName) {
  LanguagePanel* panel = Open();
  ASSERT_NE(panel, nullptr);
  // Stops here on a wrong count, which also keeps the loop below from passing on an empty list.
  ASSERT_EQ(panel->languageButtons.size(), 20u);
  for (LanguageButton* b : panel->languageButtons) {
    SCOPED_TRACE(b->languageCode);
    EXPECT_EQ(b->textElement->text(),
              Localiser::Instance()->GetLanguageNameByCode(b->languageCode));
    EXPECT_FALSE(b->textElement->text().empty());
  }
  EXPECT_EQ(ButtonFor(panel, "ru")->textElement->text(), "Русский");
}

// The first launch: no way out until a language is tapped; continue switches every text and
// keeps the choice in the saved game.
TEST_F(LanguagePanelTest, FirstLaunchMustPickThenContinueSwitchesAndSaves) {
  // An empty stored language is what makes this a first launch; the panel then hides both its
  // close and its continue button.
  ASSERT_TRUE(player->SelectedLanguage().empty());
  LanguagePanel* panel = Open();
  EXPECT_FALSE(Shown(panel->closeBtn));
  EXPECT_FALSE(Shown(panel->continueBtn));
  for (LanguageButton* b : panel->languageButtons) EXPECT_FALSE(b->TickShown());

  // Two languages are tapped in turn to show that the tick moves and that the last tap wins.
  Tap(ButtonFor(panel, "fr")->btn);
  Tap(ButtonFor(panel, "de")->btn);
  EXPECT_TRUE(ButtonFor(panel, "de")->TickShown());
  EXPECT_FALSE(ButtonFor(panel, "fr")->TickShown());
  EXPECT_EQ(panel->languageSelected(), "de");
  ASSERT_TRUE(Shown(panel->continueBtn));
  EXPECT_FALSE(Shown(panel->closeBtn));
  EXPECT_EQ(Localiser::Instance()->SelectedLanguage(), "en-gb");  // nothing switched yet

  // Taken before the tap because continue removes the panel. The reference turns false once the
  // object is destroyed, whereas the raw panel pointer must not be used any more.
  engine::Ref<engine::GameObject> life(panel->gameObject());
  Tap(panel->continueBtn);
  EXPECT_EQ(Localiser::Instance()->SelectedLanguage(), "de");
  EXPECT_EQ(player->SelectedLanguage(), "de");
  // Looks into the file itself, as the values in memory would be right even if nothing had been
  // written.
  EXPECT_NE(SavedFile().find("\"selectedLanguage\": \"de\""), std::string::npos);
  Frames(1);
  EXPECT_FALSE(life);
}

// Later, from the settings: the chosen language is ticked; closing keeps it and saves nothing,
// and another panel can be opened afterwards.
TEST_F(LanguagePanelTest, ClosingKeepsThePreviousLanguageAndDoesNotSave) {
  // Changing the player's data is enough to switch the Localiser, as the next line makes sure
  // before the panel opens.
  player->SetSelectedLanguage("fr");
  ASSERT_EQ(Localiser::Instance()->SelectedLanguage(), "fr");
  LanguagePanel* panel = Open();
  EXPECT_TRUE(Shown(panel->closeBtn));
  EXPECT_TRUE(Shown(panel->continueBtn));
  EXPECT_TRUE(ButtonFor(panel, "fr")->TickShown());
  EXPECT_FALSE(ButtonFor(panel, "it")->TickShown());
  // The title is in the current language.
  auto* title = engine::GameObject::Find("Title")->GetComponent<engine::Text>();
  EXPECT_EQ(title->text(), "Choisis une langue");

  // Marks a language other than the current one, so that closing has a pending choice to drop.
  Tap(ButtonFor(panel, "it")->btn);
  engine::Ref<engine::GameObject> life(panel->gameObject());
  Tap(panel->closeBtn);
  Frames(1);
  EXPECT_FALSE(life);
  EXPECT_EQ(Localiser::Instance()->SelectedLanguage(), "fr");
  EXPECT_EQ(player->SelectedLanguage(), "fr");
  // The save file may exist for another reason; the check fails only if it exists and names the
  // dropped language.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(folder.path()) / "gameSave.json") &&
               SavedFile().find("\"it\"") != std::string::npos);

  // The first panel was just destroyed, so this shows that closing one does not block the next.
  // The globe is on the left while French is still in use.
  LanguagePanel* again = Open();
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(engine::GameObject::Find("GlobeLeft"));
  Tap(ButtonFor(again, "ar")->btn);
  Tap(again->continueBtn);
  EXPECT_EQ(Localiser::Instance()->SelectedLanguage(), "ar");
  EXPECT_TRUE(Localiser::CurrentIsRTL());
  // In Arabic the panel's globe stands on the right, where the title starts.
  Open();
  // Looks for both names, so a panel with a globe on each side would fail as well.
  EXPECT_FALSE(engine::GameObject::Find("GlobeLeft"));
  EXPECT_TRUE(engine::GameObject::Find("GlobeRight"));
}

// The settings panel's globe opens one from the template; once it is continued, another opens.
TEST_F(LanguagePanelTest, TheSettingsPanelOpensOne) {
  auto* settings = engine::InstantiateAs<zk::SettingsPanel>(
      engine::AssetDatabase::GetTemplate("SettingsPanel"), canvas);
  ASSERT_NE(settings, nullptr);
  ASSERT_NE(settings->languageButton, nullptr);
  Frames(1);
  Tap(settings->languageButton);
  // The settings panel creates the language panel itself and hands out no pointer, so it is looked
  // up by type.
  auto* panel = engine::FindObjectOfType<LanguagePanel>();
  ASSERT_NE(panel, nullptr);
  Tap(ButtonFor(panel, "sv")->btn);
  Tap(panel->continueBtn);
  Frames(1);
  EXPECT_EQ(Localiser::Instance()->SelectedLanguage(), "sv");
  // The first panel must be gone before the second tap; otherwise the last check could find the
  // old one and prove nothing.
  EXPECT_EQ(engine::FindObjectOfType<LanguagePanel>(), nullptr);
  Tap(settings->languageButton);
  EXPECT_NE(engine::FindObjectOfType<LanguagePanel>(), nullptr);
}

}  // namespace
