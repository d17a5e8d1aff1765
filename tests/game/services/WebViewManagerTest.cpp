/*
 * Checks which links the game agrees to open and how: shipped legal pages in an in-game view, web
 * addresses through a grown-up check and then an external opener, and everything else refused. The
 * fixture copies the real pages into a temporary folder, makes the localiser's link probe report
 * failure and records the external opens in a list instead of performing them. Tests call OpenURL,
 * step frames so the panel or view can appear, then tap real screen positions or post bridge
 * messages. HTML-to-text conversion is tested by itself, and an optional last test writes
 * screenshots.
 */
#include "game/services/WebViewManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputInjector.h"
#include "engine/render/RenderSystem.h"
#include "engine/serial/AssetDatabase.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/core/PlayerData.h"
#include "game/localisation/Localiser.h"
#include "game/services/HtmlText.h"
#include "game/services/MoreAppsButton.h"
#include "game/services/ParentalGateKey.h"
#include "game/services/ParentalGatePanel.h"
#include "game/services/WebView.h"
#include "tests/game/vehicle/GarageFixture.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDir.h"

namespace zk {
namespace {

namespace fs = std::filesystem;

class WebViewManagerTest : public testing_support::EngineTest {
 protected:
  WebViewManagerTest() {
    assetsDir = ZK_ASSETS_DIR;
    generatedDir = ZK_GENERATED_DIR;
  }
  void SetUp() override {
    dataDir = folder.path();
    EngineTest::SetUp();
    ASSERT_TRUE(errors.empty()) << errors.front();
    // The shipped pages, as the start-up copies them into the private files folder.
    fs::create_directories(fs::path(folder.path()) / "legal");
    for (const auto& page : fs::directory_iterator(fs::path(ZK_ASSETS_DIR) / "streaming/legal"))
      fs::copy_file(page.path(), fs::path(folder.path()) / "legal" / page.path().filename());
    // With every probe failing, link lookups give the shipped copy on disk and the tests need no
    // network. It is installed before Ensure so the localiser cannot start with another probe.
    Localiser::LinkProbe() = [](const std::string&, int) { return false; };  // offline
    Localiser::Ensure();
    opened.clear();
    // The opener is reached through a static call but captures this fixture, so TearDown has to
    // replace it; left in place, it would refer to a destroyed object.
    WebViewManager::ExternalOpener() = [this](const std::string& url) {
      opened.push_back(url);
      return true;
    };
    web = WebViewManager::Instance();
  }
  void TearDown() override {
    WebViewManager::ExternalOpener() = [](const std::string&) { return false; };
    Localiser::LinkProbe() = {};
    EngineTest::TearDown();
  }
  // Builds the path in the same form as the localiser's offline link, because the tests compare
  // the two as plain strings.
  std::string Page(const std::string& code) const {
    return (fs::path(folder.path()) / "legal" / ("legal-" + code + ".html")).string();
  }
  // Taps the middle of a control, taken as the midpoint of two opposite corners: (100, 50) and
  // (300, 150) give (200, 100). The component must sit on a RectTransform, as the cast is used
  // unchecked. The two frames afterwards let the press take effect before the caller looks.
  void Tap(engine::Component* c) {
    const auto corners = dynamic_cast<engine::RectTransform*>(c->transform())->GetWorldCorners();
    engine::InputInjector::Tap(glm::vec2(corners[0] + corners[2]) * 0.5f);
    Frames(2);
  }
  void TapKey(ParentalGatePanel* gate, int digit) {
    for (ParentalGateKey* k : gate->gameObject()->GetComponentsInChildren<ParentalGateKey>())
      if (k->digit == digit) return Tap(k);
    // FAIL ends only this helper, not the calling test, which carries on with the digit untyped
    // and then fails on its own checks.
    FAIL() << "no key " << digit;
  }

  testing_support::TempDir folder;
  WebViewManager* web = nullptr;
  std::vector<std::string> opened;
};

TEST_F(WebViewManagerTest, OnlyWebAddressesAndShippedPagesAreOpened) {
  using Kind = WebViewManager::LinkKind;
  struct Case {
    std::string url;
    Kind kind;
  };
  for (const Case& c : std::vector<Case>{
           {"https://example.org/privacy", Kind::Web},
           {"HTTP://example.org/", Kind::Web},
           {"https://", Kind::Refused},
           {"https://example.org/a b", Kind::Refused},
           {"https://example.org/\nx", Kind::Refused},
           {"file://" + Page("en-gb"), Kind::Refused},
           {"javascript:alert(1)", Kind::Refused},
           {"JavaScript:alert(1)", Kind::Refused},
           {"data:text/html,<b>hi</b>", Kind::Refused},
           {"market://details?id=x", Kind::Refused},
           {"intent://x#Intent;end", Kind::Refused},
           {Page("fr"), Kind::LocalPage},
           {(fs::path(folder.path()) / "legal" / ".." / "gameSave.json").string(), Kind::Refused},
           {(fs::path(folder.path()) / "gameSave.json").string(), Kind::Refused},
           {"/etc/passwd", Kind::Refused},
           {"legal/legal-fr.html", Kind::Refused},
           {"", Kind::Refused},
       })
    EXPECT_EQ(WebViewManager::Classify(c.url), c.kind) << c.url;

  EXPECT_FALSE(web->OpenURL("javascript:alert(1)"));
  EXPECT_FALSE(web->OpenURL("file://" + Page("en-gb")));
  // A panel or view may take a frame to appear, so the absence checks wait for one.
  Frames(1);
  EXPECT_EQ(ParentalGatePanel::Current(), nullptr);
  EXPECT_EQ(web->webView(), nullptr);
  EXPECT_TRUE(opened.empty());
}

TEST_F(WebViewManagerTest, WebAddressesOpenOnlyAfterTheGrownUpCheck) {
  ASSERT_TRUE(web->OpenURL("https://example.org/more"));
  Frames(1);
  ParentalGatePanel* gate = ParentalGatePanel::Current();
  ASSERT_NE(gate, nullptr);
  EXPECT_TRUE(opened.empty());

  // A child tapping: a wrong answer gives a new sum and opens nothing.
  const int answer = gate->Answer();
  // The digits are typed as answer / 10 and answer % 10, which works only for two-digit sums; 7
  // would be typed as 07.
  ASSERT_GE(answer, 10);
  // Picks a two-digit number that cannot be the answer: normally 11, or 12 when the answer is 11.
  const int wrong = answer == 11 ? 12 : 11;
  TapKey(gate, wrong / 10);
  TapKey(gate, wrong % 10);
  TapKey(gate, 0);  // a third digit is not taken
  EXPECT_EQ(gate->Typed(), std::to_string(wrong));
  Tap(gate->okButton);
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(gate->Typed(), "");
  // The same panel stays up after a wrong answer, so the gate pointer is still good for the second
  // try.
  ASSERT_EQ(ParentalGatePanel::Current(), gate);

  // The answer has to be read again because the wrong try replaced the sum.
  const int right = gate->Answer();
  TapKey(gate, right / 10);
  TapKey(gate, right % 10);
  Tap(gate->okButton);
  EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/more"}));
  EXPECT_EQ(ParentalGatePanel::Current(), nullptr);

  // The cross drops the link.
  web->OpenURL("https://example.org/again");
  Frames(1);
  ASSERT_NE(ParentalGatePanel::Current(), nullptr);
  Tap(ParentalGatePanel::Current()->closeButton);
  EXPECT_EQ(ParentalGatePanel::Current(), nullptr);
  // The one entry is the link from the first half; closing the panel added nothing.
  EXPECT_EQ(opened.size(), 1u);
}

TEST_F(WebViewManagerTest, LegalPagesOpenInTheGameInThePlayersLanguage) {
  Localiser* l = Localiser::Instance();
  l->SetSelectedLanguage("fr");
  // A missing link becomes an empty string, which differs from the page path and stops the test at
  // the next check.
  const std::string link = l->GetLinkById("terms").value_or("");
  ASSERT_EQ(link, Page("fr"));  // offline: the shipped copy
  ASSERT_TRUE(web->OpenURL(link));
  Frames(1);
  WebView* view = web->webView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->gameObject()->name(), "WebViewObject");
  EXPECT_TRUE(view->content->activeInHierarchy());
  EXPECT_TRUE(view->closeButton->gameObject()->activeInHierarchy());
  EXPECT_EQ(view->LoadedPath(), Page("fr"));
  EXPECT_NE(view->Title().find("zoomkin 2"), std::string::npos);
  // The body is shown as plain text, so neither tags nor undecoded numeric character references
  // may be left in it.
  EXPECT_EQ(view->Body().find('<'), std::string::npos);
  EXPECT_EQ(view->Body().find("&#"), std::string::npos);
  EXPECT_TRUE(opened.empty());  // never the browser, never the gate
  EXPECT_EQ(ParentalGatePanel::Current(), nullptr);

  // The close button brings the game back.
  Tap(view->closeButton);
  EXPECT_EQ(web->webView(), nullptr);

  // A language whose page is missing shows the default language's page.
  fs::remove(Page("de"));
  // The page is deleted before the language changes, so neither the link lookup nor the opening
  // can find it.
  l->SetSelectedLanguage("de");
  ASSERT_TRUE(web->OpenURL(l->GetLinkById("privacyPolicy").value_or("")));
  Frames(1);
  ASSERT_NE(web->webView(), nullptr);
  EXPECT_EQ(web->webView()->LoadedPath(), Page("en-gb"));
  EXPECT_NE(web->webView()->Title().find("zoomkin 2"), std::string::npos);
}

TEST_F(WebViewManagerTest, BridgeMessagesCloseTheViewAndASecondPageReusesIt) {
  ASSERT_TRUE(web->OpenURL(Page("en-gb"), WebViewExitMethod::PostMessage));
  Frames(1);
  WebView* view = web->webView();
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(view->closeButton->gameObject()->activeSelf());  // the page must post "close"

  // A second link loads in the same view, which keeps its exit method.
  ASSERT_TRUE(web->OpenURL(Page("sv")));
  Frames(1);
  EXPECT_EQ(web->webView(), view);
  EXPECT_EQ(view->ExitMethod(), WebViewExitMethod::PostMessage);
  EXPECT_EQ(view->LoadedPath(), Page("sv"));

  // An unknown message is ignored; "CLOSE_TRIGGERED" and "close" are the two that shut the view in
  // this test.
  web->ReceiveMessage("hello");
  Frames(1);
  EXPECT_EQ(web->webView(), view);
  web->ReceiveMessage("CLOSE_TRIGGERED");
  Frames(1);
  EXPECT_EQ(web->webView(), nullptr);

  ASSERT_TRUE(web->OpenURL(Page("en-gb")));
  Frames(1);
  ASSERT_NE(web->webView(), nullptr);
  EXPECT_EQ(web->webView()->ExitMethod(), WebViewExitMethod::Inject);
  // The bridge message also closes a view that was opened with the Inject method.
  web->ReceiveMessage("close");
  Frames(1);
  EXPECT_EQ(web->webView(), nullptr);

  // A page that cannot be read opens nothing.
  fs::remove(Page("en-gb"));
  // The default page is removed as well; with it still there, the missing Italian page could be
  // replaced by it, as in the German case above.
  fs::remove(Page("it"));
  EXPECT_FALSE(web->OpenURL(Page("it")));
  Frames(1);
  EXPECT_EQ(web->webView(), nullptr);
}

TEST_F(WebViewManagerTest, MoreAppsIsHiddenUntilTheTermsAreAgreed) {
  PlayerData* player = engine::AssetDatabase::Get<PlayerData>("PlayerData");
  ASSERT_NE(player, nullptr);
  player->SetHasAgreedToTerms(false);
  auto* go = engine::GameObject::Create("MoreApps");
  go->AddComponent<engine::Button>();
  auto* more = go->AddComponent<MoreAppsButton>();
  more->playerData = player;
  more->linkId = "moreApps";
  Frames(1);
  EXPECT_FALSE(go->activeSelf());
  player->SetHasAgreedToTerms(true);
  player->SetSelectedLanguage("en-gb");
  // The object is inactive by now, so the test asks for the new state itself instead of waiting
  // for frames.
  more->Refresh();
  EXPECT_TRUE(go->activeSelf());
}

TEST(HtmlText, ReadsTheTextOfASimplePage) {
  const HtmlText page = HtmlToReadableText(
      "<!DOCTYPE html><html><head><title>T</title><style>p{color:red}</style></head>"
      "<body><h1>Info &amp; help</h1><!-- note --><h2>Privacy</h2><p>Your child&#x27;s\n"
      "   progress &#233;t&eacute; <b>stays</b>.</p><script>alert('x')</script><p>A&lt;B</p>"
      "</body></html>");
  // The title comes from the h1 and not from the title element, which says "T". The heading is
  // then left out of the body.
  EXPECT_EQ(page.title, "Info & help");
  // Blocks are parted by an empty line, and the line break with its spaces shrinks to one space.
  // The number 233 becomes the two UTF-8 bytes C3 A9, while the named &eacute; is left as written.
  // The decoded "<" in "A<B" is not taken for a tag.
  EXPECT_EQ(page.body, "Privacy\n\nYour child's progress \xC3\xA9t&eacute; stays.\n\nA<B");
  // Damaged input ends quietly with what could be read.
  EXPECT_EQ(HtmlToReadableText("<p>cut <b").body, "cut");
  // An unclosed script swallows the rest of the input, so its code never shows up as text.
  EXPECT_EQ(HtmlToReadableText("<script>never closed").body, "");
  // A number beyond the Unicode range becomes the replacement character U+FFFD, and a reference
  // without digits stays as it was.
  EXPECT_EQ(HtmlToReadableText("&#xFFFFFFFF; &#;").body, "\xEF\xBF\xBD &#;");
}

}  // namespace
}  // namespace zk

namespace zk {
namespace {

class WebViewScreens : public testing_support::GarageFixture {};

// With ZK_SHOT_DIR set, writes the in-game legal page and the grown-up check over the garage, at
// 16:9 and at 4:3, to look at.
TEST_F(WebViewScreens, Screenshots) {
  const char* dir = std::getenv("ZK_SHOT_DIR");
  // An empty variable counts as unset; otherwise the pictures would be written to the root folder.
  if (dir == nullptr || *dir == '\0') GTEST_SKIP() << "set ZK_SHOT_DIR to write the pictures";
  for (auto [w, h] : {std::pair{1280, 720}, std::pair{1024, 768}}) {
    Fresh(w, h);
    OpenGarage(60);
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    Localiser::LinkProbe() = [](const std::string&, int) { return false; };
    Localiser::Ensure();
    const fs::path legal = fs::path(engine::Application::persistentDataPath()) / "legal";
    fs::create_directories(legal);
    // Overwriting is allowed because the loop runs twice and the second pass may find the page
    // already there.
    fs::copy_file(fs::path(ZK_ASSETS_DIR) / "streaming/legal/legal-en-gb.html",
                  legal / "legal-en-gb.html", fs::copy_options::overwrite_existing);
    ASSERT_TRUE(WebViewManager::Instance()->OpenURL(
        Localiser::Instance()->GetLinkById("terms").value_or("")));
    Frames(60);
    engine::RenderSystem::instance()->RequestScreenshot(std::string(dir) + "/legal-" + size +
                                                        ".png");
    // The request is carried out by a frame that runs later, so the page has to stay open for
    // these frames before it is closed.
    Frames(2);
    // Closes the legal page first, so the second picture shows the check over the garage alone.
    WebViewManager::Instance()->ReceiveMessage("close");
    WebViewManager::ExternalOpener() = [](const std::string&) { return true; };
    WebViewManager::Instance()->OpenURL("https://example.org/");
    Frames(80);
    engine::RenderSystem::instance()->RequestScreenshot(std::string(dir) + "/gate-" + size +
                                                        ".png");
    Frames(2);
    Localiser::LinkProbe() = {};
  }
}

}  // namespace
}  // namespace zk
