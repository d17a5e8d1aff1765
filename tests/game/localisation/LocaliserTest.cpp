/*
 * Checks the path from environment variables to displayed text: the locale variables become a list
 * of device languages, each entry is parsed into language, script and region, and the localiser
 * matches them against the shipped data. The first tests call the parsing and plural functions
 * directly, without an engine. The others share a fixture that runs the engine on the real assets,
 * where the first call to Localiser::Instance creates the localiser, so the environment has to be
 * set before it. Several tests then replace the shipped data with small JSON texts to reach cases
 * the real data lacks.
 */
#include "game/localisation/Localiser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/DeviceLocale.h"
#include "engine/serial/AssetDatabase.h"
#include "engine/ui/text/FontAsset.h"
#include "game/localisation/DeviceLanguage.h"
#include "game/localisation/PluralRules.h"
#include "tests/game/localisation/LocaleEnvironment.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TempDir.h"

namespace {

using zk::DeviceLanguage;
using zk::Localiser;

// The variables come from a lookup function, so the process environment is left alone. LC_ALL
// beats LC_MESSAGES, which beats LANG, and the entries of LANGUAGE go in front of the winner.
// Encoding and modifier are cut off: "de_AT:de" with "ca_ES.UTF-8@valencia" gives
// "de_AT,de,ca_ES". An empty variable counts as unset, which is why two empty ones still let LANG
// through in the "sv:nb_NO" row.
TEST(DeviceLocale, ReadsTheVariablesInGettextOrder) {
  struct Case {
    const char* language;
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    const char* expected;
  };
  const Case cases[] = {
      {nullptr, nullptr, nullptr, "de_DE.UTF-8", "de_DE"},
      {nullptr, nullptr, "fr_CA.UTF-8", "de_DE.UTF-8", "fr_CA"},
      {nullptr, "pt_BR.UTF-8", "fr_CA.UTF-8", "de_DE.UTF-8", "pt_BR"},
      {"sv:nb_NO", "", "", "en_GB.UTF-8", "sv,nb_NO,en_GB"},
      {"de_AT:de", nullptr, nullptr, "ca_ES.UTF-8@valencia", "de_AT,de,ca_ES"},
      // The C locale switches the language list off, as gettext does.
      {"de_AT:de", "C", nullptr, "de_DE.UTF-8", ""},
      {nullptr, nullptr, nullptr, "POSIX", ""},
      {nullptr, nullptr, nullptr, nullptr, ""},
      {" : ", "", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    const std::string got = engine::DeviceLocale::FromVariables([&](const char* name) {
      const std::string n = name;
      // Null stands for a variable that is not set. Any name other than the first three is
      // answered with the LANG value.
      return n == "LANGUAGE"      ? c.language
             : n == "LC_ALL"      ? c.lcAll
             : n == "LC_MESSAGES" ? c.lcMessages
                                  : c.lang;
    });
    EXPECT_EQ(got, c.expected);
  }
}

// Pieces may be split by an underscore or a hyphen and are told apart by their form: "sr_Latn_RS"
// yields a language, a four-letter script and a region, and "es_419" shows that a region may be
// numeric. The endings CHT and CHS are turned into the scripts Hant and Hans. A text without a
// language piece, such as "GB", gives no value at all.
TEST(DeviceLanguage, ParsesLanguageScriptAndRegion) {
  struct Case {
    const char* text;
    bool valid;
    const char* code;
    const char* script;
    const char* region;
  };
  const Case cases[] = {
      {"en_GB", true, "en", "", "GB"},
      {"zh_TW_CHT", true, "zh", "Hant", "TW"},
      {"zh-CHS", true, "zh", "Hans", ""},
      {"sr_Latn_RS", true, "sr", "Latn", "RS"},
      {"es_419", true, "es", "", "419"},
      {"pt-br", true, "br", "", ""},  // a later lower-case piece is the language
      {"fr", true, "fr", "", ""},
      {"GB", false, "", "", ""},
      {"", false, "", "", ""},
      {"   ", false, "", "", ""},
      {"english", false, "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto got = DeviceLanguage::FromString(c.text);
    ASSERT_EQ(got.has_value(), c.valid);
    // The line above has already matched the result with the expectation, so an empty one here is
    // a row that should fail to parse and has no fields to compare.
    if (!got) continue;
    EXPECT_TRUE(got->IsValid());
    EXPECT_EQ(got->Code, c.code);
    EXPECT_EQ(got->Script, c.script);
    EXPECT_EQ(got->Region, c.region);
  }
}

// The counts sit at the edges of each rule. In Russian 21 is "one" but 11 and 111 are "many", so
// the last two digits matter and not just the last one. In Romanian 101 is "few" although 1 is
// "one", and 120 is "other" like 20. Arabic starts over after a hundred: 103 is "few" like 3,
// while 102 is "other" and not "two". An unknown language such as "xx" gets "one" for 1 and
// "other" for 5.
TEST(PluralRules, CategoriesOfTheGamesLanguages) {
  struct Case {
    const char* language;
    std::vector<std::pair<int, const char*>> counts;
  };
  const Case cases[] = {
      {"en-gb", {{0, "other"}, {1, "one"}, {2, "other"}, {21, "other"}}},
      {"fr", {{0, "one"}, {1, "one"}, {2, "other"}}},
      {"pt-br", {{0, "one"}, {1, "one"}, {2, "other"}}},
      {"pt", {{0, "other"}, {1, "one"}, {2, "other"}}},
      {"ru",
       {{1, "one"},
        {2, "few"},
        {5, "many"},
        {11, "many"},
        {12, "many"},
        {21, "one"},
        {22, "few"},
        {111, "many"},
        {0, "many"}}},
      {"pl", {{1, "one"}, {2, "few"}, {5, "many"}, {12, "many"}, {21, "many"}, {22, "few"}}},
      {"cs", {{1, "one"}, {3, "few"}, {5, "other"}, {22, "other"}}},
      {"ro",
       {{0, "few"},
        {1, "one"},
        {2, "few"},
        {19, "few"},
        {20, "other"},
        {101, "few"},
        {120, "other"}}},
      {"ar",
       {{0, "zero"},
        {1, "one"},
        {2, "two"},
        {3, "few"},
        {10, "few"},
        {11, "many"},
        {99, "many"},
        {100, "other"},
        {102, "other"},
        {103, "few"}}},
      {"xx", {{1, "one"}, {5, "other"}}},
  };
  for (const Case& c : cases)
    for (auto [n, expected] : c.counts)
      EXPECT_STREQ(zk::PluralRules::Category(c.language, n), expected) << c.language << " " << n;
}

// The localiser as the game runs it: the shipped data, created by the first one who asks.
class LocaliserTest : public testing_support::EngineTest {
 protected:
  // The assets folder, like the data folder in SetUp, has its value before EngineTest::SetUp runs.
  LocaliserTest() { assetsDir = ZK_ASSETS_DIR; }
  void SetUp() override {
    dataDir = folder.path();
    EngineTest::SetUp();
  }
  // The environment is written before Instance is called, because the first call creates the
  // localiser and picks its language from what it finds then. A later change of the variables does
  // not by itself alter SelectedLanguage.
  Localiser* Start(const char* language, const char* lcAll, const char* lcMessages,
                   const char* lang) {
    env.Set(language, lcAll, lcMessages, lang);
    return Localiser::Instance();
  }
  testing_support::LocaleEnvironment env;
  testing_support::TempDir folder;
};

// One localiser serves all rows: GetPreferredLanguage works out its answer from the environment on
// every call, so no restart is needed. An exact match is best, then one by language alone, where
// "en_US" reaches "en-gb" and "pt_PT" takes the bare "pt" rather than "pt-br". With "es_MX:es_419"
// the first entry could settle for "es", but the later exact entry of the same language wins.
// Norwegian "nb" is matched to the key "no".
TEST_F(LocaliserTest, ChoosesTheLanguageFromTheDesktopLocale) {
  struct Case {
    const char* what;
    const char* language;
    const char* lang;
    const char* expected;
  };
  const Case cases[] = {
      {"exact language and region", nullptr, "pt_BR.UTF-8", "pt-br"},
      {"exact with a numeric region", nullptr, "es_419.UTF-8", "es-419"},
      {"language only", nullptr, "fr_FR.UTF-8", "fr"},
      {"language only, British key", nullptr, "en_GB.UTF-8", "en-gb"},
      {"language only, other region", nullptr, "en_US.UTF-8", "en-gb"},
      {"language only, bare key first", nullptr, "pt_PT.UTF-8", "pt"},
      {"language only, bare Spanish", nullptr, "es_ES.UTF-8", "es"},
      {"bare language", nullptr, "de", "de"},
      {"with a script", nullptr, "sr_Latn_RS.UTF-8", "en-gb"},
      {"Norwegian Bokmål", nullptr, "nb_NO.UTF-8", "no"},
      {"unknown language", nullptr, "xx_YY.UTF-8", "en-gb"},
      {"empty", nullptr, "", "en-gb"},
      {"C locale", nullptr, "C.UTF-8", "en-gb"},
      {"the list comes first", "de_CH:fr", "en_GB.UTF-8", "de"},
      {"an exact match later for the same language", "es_MX:es_419", "es_ES.UTF-8", "es-419"},
      {"unknown entries are skipped", "xx:tlh:ru", "en_GB.UTF-8", "ru"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    env.Set(c.language, nullptr, nullptr, c.lang);
    Localiser* l = Localiser::Instance();
    EXPECT_EQ(l->GetPreferredLanguage(), c.expected);
  }
}

// LANGUAGE lists Russian first and so beats the British LANG. The second call returns the
// localiser the first one made, and its number format is already the Russian one with a comma.
TEST_F(LocaliserTest, StartsInTheDesktopsLanguage) {
  EXPECT_EQ(Start("ru_RU:en", nullptr, nullptr, "en_GB.UTF-8")->SelectedLanguage(), "ru");
  EXPECT_EQ(Localiser::Instance()->GetCurrentNumberFormatInfo().NumberDecimalSeparator, ",");
}

// The order is device, fallbacks, default, then British English. Unusable entries are passed over:
// with {"xx", "it_IT", "sv"} the answer is "it". A device language matched only loosely, "fr_FR"
// to "fr", still beats a fallback that matches exactly, "pt_BR" to "pt-br".
TEST_F(LocaliserTest, FallbacksComeAfterTheDeviceAndTheDefaultLast) {
  Localiser* l = Start(nullptr, nullptr, nullptr, nullptr);
  struct Case {
    const char* what;
    const char* device;
    std::vector<std::string> fallbacks;
    std::string defaultLanguage;
    const char* expected;
  };
  const Case cases[] = {
      {"no device language: first usable fallback", "", {"xx", "it_IT", "sv"}, "en-gb", "it"},
      {"the device beats the fallbacks", "fr_FR.UTF-8", {"de_DE"}, "en-gb", "fr"},
      {"an exact fallback does not beat the device", "fr_FR.UTF-8", {"pt_BR"}, "en-gb", "fr"},
      {"nothing matches: the default", "xx_XX", {"yy"}, "de", "de"},
      {"no default: British English", "", {}, " ", "en-gb"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    env.Set(nullptr, nullptr, nullptr, c.device);
    // The lists are changed on the live localiser and take effect at the next
    // GetPreferredLanguage. A default of a single blank counts as none.
    l->fallbackLanguages = c.fallbacks;
    l->defaultLanguage = c.defaultLanguage;
    EXPECT_EQ(l->GetPreferredLanguage(), c.expected);
  }
}

TEST_F(LocaliserTest, SwitchingNotifiesAndIgnoresBlankOrUnknownCodes) {
  Localiser* l = Start(nullptr, nullptr, nullptr, "en_GB.UTF-8");
  std::vector<std::string> heard;
  // The listener is registered under the test's address and holds a reference to a local vector,
  // so it has to be removed before the test returns.
  l->OnLanguageChanged.Add(this, [&](std::string code) { heard.push_back(code); });
  l->SetSelectedLanguage("de");
  l->SetSelectedLanguage("");
  l->SetSelectedLanguage("  ");
  l->SetSelectedLanguage("../../etc");  // a damaged save
  EXPECT_EQ(l->SelectedLanguage(), "de");
  // Four calls but one notification: the rejected codes neither change the language nor reach the
  // listeners.
  EXPECT_EQ(heard, std::vector<std::string>{"de"});
  EXPECT_EQ(l->GetTextByCopyId("areYouSureDeleteCar2"), "Dieses Auto löschen?");
  l->RefreshAllText();
  // RefreshAllText announces the current language again although it has not changed, hence the
  // second "de".
  EXPECT_EQ(heard, (std::vector<std::string>{"de", "de"}));
  l->OnLanguageChanged.Remove(this);
}

// The listener is added after the localiser has chosen Italian, so the single "it" comes from
// loading the scene and not from the start.
TEST_F(LocaliserTest, EverySceneLoadRedrawsInTheCurrentLanguage) {
  Localiser* l = Start(nullptr, nullptr, nullptr, "it_IT.UTF-8");
  std::vector<std::string> heard;
  l->OnLanguageChanged.Add(this, [&](std::string code) { heard.push_back(code); });
  engine::SceneManager::LoadScene("DialogShowcase");
  Frames(2);
  EXPECT_EQ(heard, std::vector<std::string>{"it"});
  l->OnLanguageChanged.Remove(this);
}

// The lookups return a value that may be absent, so EXPECT_FALSE here means that nothing was
// found, not that an empty text was.
TEST_F(LocaliserTest, MissingTextsNamesAndLinksYieldNothing) {
  Localiser* l = Start(nullptr, nullptr, nullptr, "en_GB.UTF-8");
  EXPECT_FALSE(l->GetTextByCopyId("noSuchCopyId"));
  EXPECT_FALSE(l->GetTextByCopyId(""));
  EXPECT_FALSE(l->GetTextByCopyId("noSuchCopyId", 3));
  EXPECT_FALSE(l->GetLanguageNameByCode("xx"));
  EXPECT_EQ(l->GetLanguageNameByCode("ru"), "Русский");
  EXPECT_FALSE(l->GetLinkById("noSuchLink"));
  // The static shortcut turns a missing text into an empty string, so its callers have no absent
  // value to handle.
  EXPECT_EQ(Localiser::Text("noSuchCopyId"), "");
}

// The number picks the plural form and is also written into the text. In Russian 1 and 21 share a
// form, 3 has its own, and 25 takes the "many" form.
TEST_F(LocaliserTest, NumbersInTextsTakeTheRightPluralForm) {
  Localiser* l = Start(nullptr, nullptr, nullptr, "ru_RU.UTF-8");
  EXPECT_EQ(l->GetTextByCopyId("coinsAmount", 1), "1 монета");
  EXPECT_EQ(l->GetTextByCopyId("coinsAmount", 3), "3 монеты");
  EXPECT_EQ(l->GetTextByCopyId("coinsAmount", 25), "25 монет");
  EXPECT_EQ(l->GetTextByCopyId("coinsAmount", 21), "21 монета");
  l->SetSelectedLanguage("en-gb");
  EXPECT_EQ(l->GetTextByCopyId("coinsAmount", 1), "1 coin");
  EXPECT_EQ(l->GetTextByCopyId("welcomeReward", 250), "Welcome! You get 250 coins!");
  l->SetSelectedLanguage("ar");
  // The Arabic form for two is a word that already means two coins, so no digit appears.
  EXPECT_EQ(l->GetTextByCopyId("coinsAmount", 2), "عملتان");
}

TEST_F(LocaliserTest, DecimalSeparatorsFollowTheLanguage) {
  Localiser* l = Start(nullptr, nullptr, nullptr, "en_GB.UTF-8");
  struct Case {
    const char* language;
    const char* separator;
    const char* printed;
  };
  for (const Case& c :
       {Case{"en-gb", ".", "12.5"}, Case{"de", ",", "12,5"}, Case{"fr", ",", "12,5"},
        Case{"ar", ".", "12.5"}, Case{"es-419", ".", "12.5"}, Case{"ru", ",", "12,5"}}) {
    SCOPED_TRACE(c.language);
    l->SetSelectedLanguage(c.language);
    EXPECT_EQ(l->GetDecimalSeparator(c.language), c.separator);
    EXPECT_EQ(l->GetCurrentNumberFormatInfo().Format(12.5, 1), c.printed);
  }
  // Russian is still selected from the last round, hence the comma. Rounded to one decimal, -0.04
  // becomes zero, and a zero is printed without its minus sign.
  EXPECT_EQ(l->GetCurrentNumberFormatInfo().Format(-0.04, 1), "0,0");
  // Neither the language nor "default": a full stop.
  ASSERT_TRUE(l->LoadLocalisationText(R"({"languages": {"en-gb": "English"},
                                          "decimalSeparator": {"de": ","}})"));
  EXPECT_EQ(l->GetDecimalSeparator("en-gb"), ".");
  EXPECT_EQ(l->GetDecimalSeparator("de"), ",");
}

// IsRTL judges the code it is given, while CurrentIsRTL asks about the selected language. An empty
// code counts as left to right.
TEST_F(LocaliserTest, RightToLeftLanguages) {
  Localiser* l = Start(nullptr, nullptr, nullptr, "ar_EG.UTF-8");
  EXPECT_EQ(l->SelectedLanguage(), "ar");
  EXPECT_TRUE(l->IsRTL("ar"));
  EXPECT_TRUE(Localiser::CurrentIsRTL());
  EXPECT_FALSE(l->IsRTL("en-gb"));
  EXPECT_FALSE(l->IsRTL(""));
}

TEST_F(LocaliserTest, LegalLinksFallBackToTheOfflinePages) {
  Localiser* l = Start(nullptr, nullptr, nullptr, "de_DE.UTF-8");
  std::vector<std::string> probed;
  bool online = true;
  auto saved = Localiser::LinkProbe();
  // The probe is a replaceable function shared by the whole process, so the test puts its own in
  // place to stay off the network and restores the saved one at the end.
  Localiser::LinkProbe() = [&](const std::string& url, int timeoutMs) {
    probed.push_back(url + " " + std::to_string(timeoutMs));
    return online;
  };
  // The offline pages lie in the data folder under "legal", one per language; the three legal ids
  // checked below all lead to the same page.
  const std::string offline =
      (std::filesystem::path(folder.path()) / "legal" / "legal-de.html").string();
  const auto url = l->GetLinkById("privacyPolicy");
  ASSERT_TRUE(url);
  EXPECT_EQ(url->find("https://"), 0u);
  EXPECT_EQ(probed.size(), 1u);
  // The recorded entry is the address, a space and the time-out, so this finds the 2000
  // milliseconds passed to the probe.
  EXPECT_NE(probed.front().find(" 2000"), std::string::npos);
  online = false;
  EXPECT_EQ(l->GetLinkById("terms"), offline);
  EXPECT_EQ(l->GetLinkById("adsExplainer"), offline);
  EXPECT_EQ(l->GetLinkById("amt"), offline);
  // A legal link without an address in the data: the offline page all the same.
  ASSERT_TRUE(l->LoadLocalisationText(R"({"languages": {"de": "Deutsch"},
                                          "links": {"help": {"de": "https://x.example/hilfe"}}})"));
  // The probe still answers offline here, and the shipped links have been replaced by data that
  // knows only "help".
  EXPECT_EQ(l->GetLinkById("privacyPolicy"), offline);
  // Other links are never probed.
  probed.clear();
  // The probe would answer offline, so getting the address back also shows that its verdict was
  // not used.
  EXPECT_EQ(l->GetLinkById("help"), "https://x.example/hilfe");
  EXPECT_TRUE(probed.empty());
  Localiser::LinkProbe() = saved;
}

// The real probe against a local server: 200 is online; another status, a refused connection,
// an address the client does not open, or no answer within the time-out are offline.
TEST_F(LocaliserTest, TheLinkProbeAsksTheAddress) {
  // Only "/privacy" is answered with 200; every other path gets 404.
  testing_support::LocalHttpServer server([](const testing_support::LocalHttpServer::Request& r) {
    return testing_support::LocalHttpServer::Response{r.path == "/privacy" ? 200 : 404, "ok"};
  });
  const auto& probe = Localiser::LinkProbe();
  EXPECT_TRUE(probe(server.Url("/privacy"), Localiser::kLinkProbeTimeoutMs));
  EXPECT_FALSE(probe(server.Url("/gone"), Localiser::kLinkProbeTimeoutMs));
  // Nothing listens on this port, so the connection is refused.
  EXPECT_FALSE(
      probe("http://127.0.0.1:" + std::to_string(testing_support::LocalHttpServer::UnusedPort()) +
                "/privacy",
            Localiser::kLinkProbeTimeoutMs));
  EXPECT_FALSE(probe("file:///etc/passwd", Localiser::kLinkProbeTimeoutMs));
  // The localiser with an address of that server: online it is the address, once the server
  // has stopped the local copy of the page.
  Localiser* l = Start(nullptr, nullptr, nullptr, "en_GB.UTF-8");
  // The JSON is joined from three pieces because the server's address is known only at run time.
  ASSERT_TRUE(l->LoadLocalisationText(R"({"languages": {"en-gb": "English"}, "links":
      {"privacyPolicy": {"en-gb": ")" +
                                      server.Url("/privacy") + R"("}}})"));
  EXPECT_EQ(l->GetLinkById("privacyPolicy"), server.Url("/privacy"));
  server.Stop();
  // Same id and same data as before; only the server has gone, so the probe alone makes the
  // difference.
  const auto link = l->GetLinkById("privacyPolicy");
  ASSERT_TRUE(link);
  EXPECT_NE(link->find("legal-en-gb.html"), std::string::npos);
}

// Fonts are compared by pointer, so the localiser has to hand out the very objects the asset
// database holds. GetCorrectFont maps the given font for the selected language: Rounded becomes
// RoundedArabic in Arabic, while a font without a mapping, and null, come back unchanged.
TEST_F(LocaliserTest, FontsAreSwappedForLanguagesThatNeedTheirOwn) {
  Localiser* l = Start(nullptr, nullptr, nullptr, "en_GB.UTF-8");
  auto* rounded = engine::AssetDatabase::Get<engine::FontAsset>("Rounded");
  auto* arabic = engine::AssetDatabase::Get<engine::FontAsset>("RoundedArabic");
  ASSERT_TRUE(rounded && arabic);
  EXPECT_EQ(l->DefaultFont(), rounded);
  EXPECT_EQ(l->GetCorrectFont(rounded), rounded);
  l->SetSelectedLanguage("ar");
  EXPECT_EQ(l->GetCorrectFont(rounded), arabic);
  EXPECT_EQ(l->GetCorrectFont(arabic), arabic);
  EXPECT_EQ(l->GetCorrectFont(nullptr), nullptr);
  EXPECT_EQ(l->GetFontById("RoundedArabic"), arabic);
  EXPECT_EQ(l->GetFontById("NoSuchFont"), nullptr);
  // A mapping to a font the list lacks keeps the given font.
  ASSERT_TRUE(l->LoadLocalisationText(R"({"languages": {"ar": "العربية"},
                                          "fonts": {"ar": {"Rounded": "Missing"}}})"));
  // Loading data chooses the language afresh, and the desktop is British here, so Arabic is
  // selected explicitly before the mapping is tried.
  l->SetSelectedLanguage("ar");
  EXPECT_EQ(l->GetCorrectFont(rounded), rounded);
}

// A failed load does not keep the old data: after the cut-off JSON the shipped texts are gone,
// legal links yield nothing, and the language is "en-gb" although the desktop is German.
TEST_F(LocaliserTest, DamagedDataIsReadAsFarAsItGoesAndNeverCrashes) {
  Localiser* l = Start(nullptr, nullptr, nullptr, "de_DE.UTF-8");
  EXPECT_FALSE(l->LoadLocalisationText("{\"languages\": {\"de\": "));
  EXPECT_FALSE(l->IsLoaded());
  EXPECT_FALSE(l->GetTextByCopyId("areYouSure"));
  EXPECT_FALSE(l->GetLinkById("terms"));
  EXPECT_EQ(l->SelectedLanguage(), "en-gb");
  // This is well-formed JSON, but the root has to be an object.
  EXPECT_FALSE(l->LoadLocalisationText("[1, 2]"));
  // Wrong types stay empty, entries of the wrong type are skipped, the rest is read.
  ASSERT_TRUE(l->LoadLocalisationText(R"({
      "languages": {"de": "Deutsch", "fr": 7},
      "languagesRTL": "ar",
      "decimalSeparator": [","],
      "fonts": {"de": "Rounded"},
      "strings": {"de": {"hello": "Hallo", "bad": {"x": 1}}, "fr": 3},
      "extra": true})"));
  // After a load that succeeds the desktop's German is chosen again, so an earlier failure does
  // not stick.
  EXPECT_EQ(l->SelectedLanguage(), "de");
  EXPECT_EQ(l->GetTextByCopyId("hello"), "Hallo");
  EXPECT_FALSE(l->GetTextByCopyId("bad"));
  EXPECT_FALSE(l->GetLanguageNameByCode("fr"));
  // "languagesRTL" is a string here and not a list, so no language counts as right to left, not
  // even the one it names.
  EXPECT_FALSE(l->IsRTL("ar"));
  // The separators came as a list instead of a table, which leaves the full stop.
  EXPECT_EQ(l->GetDecimalSeparator("de"), ".");
}

}  // namespace
