/*
 * Builds a small scene of texts from JSON and checks how they follow the localiser. Each text
 * element holds a copy id; on a language switch it fetches the text again and adjusts font,
 * reading direction and alignment, while the layout chooser swaps two child objects. Most tests
 * switch the language and read the result at once, without running a frame, so the notification
 * has to do its work immediately. The last test taps links inside a text and records which
 * addresses would be opened.
 */
#include "game/localisation/TextElementLocaliser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputInjector.h"
#include "engine/serial/AssetDatabase.h"
#include "engine/serial/SceneFile.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/text/FontAsset.h"
#include "game/localisation/LayoutChooser.h"
#include "game/localisation/Localiser.h"
#include "tests/game/localisation/LocaleEnvironment.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::TextAlignmentOptions;
using zk::Localiser;
using zk::TextElementLocaliser;

// Texts as screens author them: a copy id, an alignment, sometimes a font or a kept alignment.
constexpr const char* kScene = R"({"objects": [
  {"name": "Canvas", "transform": {"type": "RectTransform"}, "components": [{"type": "Canvas"}],
   "children": [
    {"name": "TopLeft", "transform": {"type": "RectTransform", "sizeDelta": [600, 80]},
     "components": [{"type": "Text", "alignment": "TopLeft"},
                    {"type": "TextElementLocaliser", "copyId": "areYouSure"}]},
    {"name": "Left", "transform": {"type": "RectTransform", "sizeDelta": [600, 80]},
     "components": [{"type": "Text", "alignment": "Left", "font": "Rounded"},
                    {"type": "TextElementLocaliser", "copyId": "buyThisItem"}]},
    {"name": "Centred", "transform": {"type": "RectTransform", "sizeDelta": [600, 80]},
     "components": [{"type": "Text", "alignment": "Center"},
                    {"type": "TextElementLocaliser", "copyId": "chooseLanguage"}]},
    {"name": "Kept", "transform": {"type": "RectTransform", "sizeDelta": [600, 80]},
     "components": [{"type": "Text", "alignment": "TopLeft"},
                    {"type": "TextElementLocaliser", "copyId": "newRecord",
                     "forceOriginalAlignment": true}]},
    {"name": "BottomLeft", "transform": {"type": "RectTransform", "sizeDelta": [600, 80]},
     "components": [{"type": "Text", "alignment": "BottomLeft"},
                    {"type": "TextElementLocaliser", "copyId": "soonTitle"}]},
    {"name": "Missing", "transform": {"type": "RectTransform", "sizeDelta": [600, 80]},
     "components": [{"type": "Text", "text": "authored"},
                    {"type": "TextElementLocaliser", "copyId": "noSuchCopyId"}]},
    {"name": "Layouts", "components": [{"type": "LayoutChooser", "layoutLTR": 10, "layoutRTL": 11}],
     "children": [{"name": "LeftToRight", "id": 10}, {"name": "RightToLeft", "id": 11, "active": false}]},
    {"name": "Consent",
     "transform": {"type": "RectTransform", "anchoredPosition": [0, -200], "sizeDelta": [900, 200]},
     "components": [{"type": "Text", "fontSize": 40},
                    {"type": "TextElementLocaliser", "copyId": "consentText"}]}
   ]}
]})";

class TextElementLocaliserTest : public testing_support::EngineTest {
 protected:
  TextElementLocaliserTest() { assetsDir = ZK_ASSETS_DIR; }
  // The locale is set before the scene is built, because the texts ask for the localiser while
  // they are being filled and would otherwise start in the language of the machine. A problem
  // found in the scene text stops the test here, before lookups by name could fail for a less
  // obvious reason.
  void SetUp() override {
    EngineTest::SetUp();
    env.Set(nullptr, nullptr, nullptr, "en_GB.UTF-8");
    const auto problems =
        engine::BuildSceneFromText(*engine::SceneManager::CreateScene("Texts"), kScene, "test");
    ASSERT_TRUE(problems.empty());
  }
  // Gives null when there is no such object or it carries no text. The tests use names from the
  // scene above and dereference the result directly.
  static engine::Text* TextOf(const char* name) {
    engine::GameObject* go = engine::GameObject::Find(name);
    return go ? go->GetComponent<engine::Text>() : nullptr;
  }
  static Localiser* L() { return Localiser::Instance(); }
  testing_support::LocaleEnvironment env;
};

TEST_F(TextElementLocaliserTest, FillsFromTheCopyIdAndFollowsEverySwitch) {
  EXPECT_EQ(TextOf("TopLeft")->text(), "Are you sure?");
  EXPECT_EQ(TextOf("Left")->text(), "Buy this?");
  L()->SetSelectedLanguage("ru");
  EXPECT_EQ(TextOf("TopLeft")->text(), "Точно?");
  EXPECT_EQ(TextOf("Left")->text(), "Купить это?");
  L()->SetSelectedLanguage("pl");
  EXPECT_EQ(TextOf("Centred")->text(), "Wybierz język");
}

TEST_F(TextElementLocaliserTest, AMissingCopyIdShowsAnEmptyText) {
  EXPECT_EQ(TextOf("Missing")->text(), "");
  auto* element = engine::GameObject::Find("Missing")->GetComponent<TextElementLocaliser>();
  // Setting an id refreshes the text at once, so an element that started empty can be filled
  // later, and a blank id empties it again.
  element->SetNewCopyId("areYouSure");
  EXPECT_EQ(TextOf("Missing")->text(), "Are you sure?");
  element->SetNewCopyId("");
  EXPECT_EQ(TextOf("Missing")->text(), "");
}

// Right to left: left-aligned texts move to the right edge, the rest keep their alignment, and
// going back restores what was authored.
TEST_F(TextElementLocaliserTest, RightToLeftMirrorsLeftAlignedTextsAndSwitchingBackRestores) {
  struct Case {
    const char* name;
    TextAlignmentOptions authored;
    TextAlignmentOptions rtl;
  };
  // Only TopLeft and Left have a mirrored partner; BottomLeft stays as it is. "Kept" is authored
  // TopLeft like the first row, but forceOriginalAlignment holds it there.
  const Case cases[] = {
      {"TopLeft", TextAlignmentOptions::TopLeft, TextAlignmentOptions::TopRight},
      {"Left", TextAlignmentOptions::Left, TextAlignmentOptions::Right},
      {"Centred", TextAlignmentOptions::Center, TextAlignmentOptions::Center},
      {"BottomLeft", TextAlignmentOptions::BottomLeft, TextAlignmentOptions::BottomLeft},
      {"Kept", TextAlignmentOptions::TopLeft, TextAlignmentOptions::TopLeft},
  };
  // Arabic comes twice with a left-to-right language after each, so an element that took its
  // mirrored alignment for the authored one would fail on the way back.
  for (const char* language : {"ar", "en-gb", "ar", "de"}) {
    L()->SetSelectedLanguage(language);
    const bool rtl = std::string(language) == "ar";
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(language) + " " + c.name);
      // The direction flag follows the language for every text, even where the alignment does not
      // move.
      EXPECT_EQ(TextOf(c.name)->isRightToLeftText, rtl);
      EXPECT_EQ(TextOf(c.name)->alignment, rtl ? c.rtl : c.authored);
    }
  }
}

TEST_F(TextElementLocaliserTest, LayoutChooserShowsTheVariantOfTheReadingDirection) {
  engine::GameObject* ltr = engine::GameObject::Find("LeftToRight");
  ASSERT_NE(ltr, nullptr);
  auto* chooser = engine::GameObject::Find("Layouts")->GetComponent<zk::LayoutChooser>();
  // Taken from the chooser's own field, which the scene links to the object with id 11; that
  // object starts out inactive.
  engine::GameObject* rtl = chooser->layoutRTL;
  for (const char* language : {"ar", "en-gb", "ar", "ru"}) {
    SCOPED_TRACE(language);
    L()->SetSelectedLanguage(language);
    const bool isRtl = std::string(language) == "ar";
    EXPECT_EQ(ltr->activeSelf(), !isRtl);
    EXPECT_EQ(rtl->activeSelf(), isRtl);
  }
  // Switched off while the language changes, it chooses again when it comes back.
  chooser->gameObject()->SetActive(false);
  L()->SetSelectedLanguage("ar");
  // The chooser was off during the switch, so the left-to-right variant from the Russian round is
  // still showing. Switching it on corrects both variants at once, without a frame in between.
  EXPECT_TRUE(ltr->activeSelf());
  chooser->gameObject()->SetActive(true);
  EXPECT_FALSE(ltr->activeSelf());
  EXPECT_TRUE(rtl->activeSelf());
}

TEST_F(TextElementLocaliserTest, TheLanguagesFontIsUsedAndTheAuthoredOneComesBack) {
  auto* rounded = engine::AssetDatabase::Get<engine::FontAsset>("Rounded");
  auto* arabic = engine::AssetDatabase::Get<engine::FontAsset>("RoundedArabic");
  // Named or not, a text starts in the game's font.
  EXPECT_EQ(TextOf("Left")->font, rounded);
  // This text names no font in the scene, unlike "Left", yet gets the same one.
  EXPECT_EQ(TextOf("TopLeft")->font, rounded);
  L()->SetSelectedLanguage("ar");
  EXPECT_EQ(TextOf("Left")->font, arabic);
  EXPECT_EQ(TextOf("TopLeft")->font, arabic);
  // Bulgarian has no font of its own in the data, so Rounded returns. That works only if the
  // element remembers the authored font and does not map the Arabic one it shows now.
  L()->SetSelectedLanguage("bg");
  EXPECT_EQ(TextOf("Left")->font, rounded);
}

TEST_F(TextElementLocaliserTest, ADisabledTextCatchesUpWhenEnabledAgain) {
  engine::GameObject* go = engine::GameObject::Find("TopLeft");
  // The pointer is taken before the object is switched off and stays good until the object is
  // destroyed below.
  engine::Text* text = TextOf("TopLeft");
  go->SetActive(false);
  L()->SetSelectedLanguage("sv");
  // A disabled element misses the notification and keeps its old English text; enabling it fetches
  // the Swedish one straight away.
  EXPECT_EQ(text->text(), "Are you sure?");
  go->SetActive(true);
  EXPECT_EQ(text->text(), "Är du säker?");
  // Destroyed texts are forgotten by the notification.
  engine::Destroy(go);
  // A frame runs after Destroy so that the object is gone before the next switch. The other texts
  // must still be notified.
  Frames(1);
  L()->SetSelectedLanguage("tr");
  EXPECT_EQ(TextOf("Left")->text(), "Bunu satın almak ister misin?");
}

// The element stores the 5 with the copy id. Later switches pass only a language, yet each picks
// the plural form for 5 by its own rules and writes the number again.
TEST_F(TextElementLocaliserTest, PluralTextsKeepTheirNumberAcrossSwitches) {
  auto* element = engine::GameObject::Find("Missing")->GetComponent<TextElementLocaliser>();
  element->SetNewCopyId("coinsAmount", 5);
  EXPECT_EQ(TextOf("Missing")->text(), "5 coins");
  L()->SetSelectedLanguage("cs");
  EXPECT_EQ(TextOf("Missing")->text(), "5 mincí");
  L()->SetSelectedLanguage("ro");
  EXPECT_EQ(TextOf("Missing")->text(), "5 monede");
}

// A tap on a link inside a text opens its address for the current language; offline, the
// legal pages open from the private files folder. A tap beside the link opens nothing.
TEST_F(TextElementLocaliserTest, TappedLinksOpenTheirLocalisedAddress) {
  L()->SetSelectedLanguage("fr");
  engine::Text* text = TextOf("Consent");
  ASSERT_EQ(text->linkCount(), 2);
  std::vector<std::string> opened;
  // Opener and probe are shared by the whole process, so both are saved here and put back at the
  // end. With the fakes in place no browser starts and no network is used.
  auto savedOpener = TextElementLocaliser::LinkOpener();
  auto savedProbe = Localiser::LinkProbe();
  TextElementLocaliser::LinkOpener() = [&](const std::string& url) { opened.push_back(url); };
  Localiser::LinkProbe() = [](const std::string&, int) { return false; };
  Frames(1);
  // Find a point on each link and one on plain text by scanning the text's box.
  const auto corners = dynamic_cast<engine::RectTransform*>(text->transform())->GetWorldCorners();
  // A negative x marks a point not found yet, so the scan keeps the first hit on each link and the
  // checks after it can tell whether there was one.
  glm::vec2 onTerms{-1}, onPrivacy{-1}, onPlain{-1};
  // Corner 0 is the low end and corner 2 the high end on both axes. The grid starts 2 inside the
  // edge and moves in steps of 4, fine enough to hit a line of text at size 40.
  for (float y = corners[0].y + 2; y < corners[2].y; y += 4)
    for (float x = corners[0].x + 2; x < corners[2].x; x += 4) {
      const int link = text->FindIntersectingLink({x, y}, nullptr);
      if (link >= 0 && text->GetLinkID(link) == "terms" && onTerms.x < 0) onTerms = {x, y};
      if (link >= 0 && text->GetLinkID(link) == "privacyPolicy" && onPrivacy.x < 0)
        onPrivacy = {x, y};
    }
  ASSERT_GE(onTerms.x, 0.0f);
  ASSERT_GE(onPrivacy.x, 0.0f);
  // Just inside the top left corner, 6 across and 10 down; the next line makes sure that no link
  // lies there.
  onPlain = {corners[0].x + 6, corners[2].y - 10};
  ASSERT_LT(text->FindIntersectingLink(onPlain, nullptr), 0);
  // The plain point is tapped between the two links. Had it opened anything, there would be three
  // addresses and not two.
  for (glm::vec2 p : {onTerms, onPlain, onPrivacy}) {
    engine::InputInjector::Tap(p);
    Frames(2);
  }
  ASSERT_EQ(opened.size(), 2u);
  // With the probe answering offline, both links lead to the one French page.
  EXPECT_NE(opened[0].find("legal-fr.html"), std::string::npos);
  EXPECT_NE(opened[1].find("legal-fr.html"), std::string::npos);
  TextElementLocaliser::LinkOpener() = savedOpener;
  Localiser::LinkProbe() = savedProbe;
}

}  // namespace
