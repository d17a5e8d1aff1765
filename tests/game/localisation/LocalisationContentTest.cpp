/*
 * Checks the shipped localisation data against itself and against what uses it. The fixture parses
 * the localisation file anew for each test; the tests then compare languages, texts, plural forms,
 * links, legal pages and fonts. Ids in use are gathered from the JSON assets by CollectIds and
 * from the source files by a pattern, and Has decides whether a language covers an id. BaseId
 * folds plural forms together, so that languages with different sets of forms can be compared.
 * Failures name the language and the id, or the file, to be mended.
 */
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/ui/text/FontLibrary.h"
#include "engine/ui/text/TextMarkup.h"
#include "game/localisation/LocalisationData.h"
#include "game/localisation/PluralRules.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Written out here and not taken from the data, so a language dropped from the file or added to it
// makes a test fail. A new language therefore needs an entry here too.
const std::vector<std::string> kLanguages = {"ar", "bg", "cs",     "da", "nl", "en-gb", "fr",
                                             "de", "hu", "it",     "no", "pl", "pt-br", "pt",
                                             "ro", "ru", "es-419", "es", "sv", "tr"};
// The endings a plural form's id can have after an underscore; both Has and BaseId go by this
// list.
const char* const kCategories[] = {"zero", "one", "two", "few", "many", "other"};

// Gives an empty string when the file cannot be opened; the callers notice this through a failed
// parse or an emptiness check.
std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string Lower(std::string s) {
  // The cast to unsigned char is needed because std::tolower is undefined for negative values,
  // which the bytes of non-English letters can be where char is signed.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool EndsWith(const std::string& s, const std::string& end) {
  // The length is compared first; without that the subtraction would wrap around for a string
  // shorter than the ending.
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// Copy ids named by scene data: fields called ...copyId(s) or ...TextID(s), level titles, and
// the cup difficulty labels.
void CollectIds(const Json& j, const std::string& file, std::map<std::string, std::string>& out) {
  // Walks the whole tree and stores each id with the file it came from. emplace keeps the first
  // file when an id turns up again, so a failure names one place and not all of them.
  if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      // Lower-casing lets one test cover different spellings: "titleCopyId" and "titleCopyID" both
      // end in "copyid".
      const std::string key = Lower(it.key());
      const bool isId = EndsWith(key, "copyid") || EndsWith(key, "copyids") ||
                        EndsWith(key, "textid") || EndsWith(key, "textids") ||
                        (key == "levelname" && file.find("NormalLevelData") != std::string::npos);
      // An empty field names no text, so it is left out instead of being reported as missing.
      if (isId && it->is_string() && !it->get<std::string>().empty())
        out.emplace(it->get<std::string>(), file);
      if (isId && it->is_array())
        for (const Json& e : *it)
          if (e.is_string() && !e.get<std::string>().empty())
            out.emplace(e.get<std::string>(), file);
      // The data's spelling is lowered to match the ids: "Easy" asks for the text "easy".
      if (key == "difficulty" && it->is_string() && file.find("CupData") != std::string::npos)
        out.emplace(Lower(it->get<std::string>()), file);
      // Goes into every value, whether or not its key matched. Plain values end the walk, as they
      // are neither object nor array.
      CollectIds(*it, file, out);
    }
  } else if (j.is_array()) {
    for (const Json& e : j) CollectIds(e, file, out);
  }
}

class LocalisationContent : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(data.Parse(ReadFile(fs::path(ZK_ASSETS_DIR) / "localisation/localisation.json")));
  }
  // An id is there for a language when its text is, or, for a text with a number, every form
  // the language's plural rules need (an "_other" form standing in for any).
  bool Has(const std::string& language, const std::string& id) const {
    // A text under the plain id settles it, with no look at plural forms.
    if (data.Text(language, id)) return true;
    bool anyForm = false;
    for (const char* c : kCategories) anyForm = anyForm || data.Text(language, id + "_" + c);
    // Without this, an id with no text at all would still go through the loop below, only to fail
    // at its first number.
    if (!anyForm) return false;
    // Tries real numbers instead of listing categories, so a language is asked only for forms its
    // rules produce. If the rule gives "few" for 2, then "coins_few" must exist, or "coins_other"
    // in its place.
    for (int n = 0; n <= 1000; ++n) {
      const std::string form = id + "_" + zk::PluralRules::Category(language, n);
      if (!data.Text(language, form) && !data.Text(language, id + "_other")) return false;
    }
    return true;
  }
  // The id a text belongs to: plural forms count as their base id.
  static std::string BaseId(const std::string& id) {
    // Cuts off the category and its underscore: "coins_many" has 10 characters, less 4 and 1
    // leaves "coins". An id with another ending comes back unchanged, which is also how the number
    // test tells plural forms from plain texts.
    for (const char* c : kCategories)
      if (EndsWith(id, std::string("_") + c)) return id.substr(0, id.size() - std::strlen(c) - 1);
    return id;
  }
  zk::LocalisationData data;
};

TEST_F(LocalisationContent, OffersTheTwentyLanguagesWithTheirOwnNames) {
  std::set<std::string> offered;
  for (const auto& [code, name] : data.languages) {
    offered.insert(code);
    EXPECT_FALSE(name.empty()) << code;
  }
  // Compares whole sets, so both a missing and an extra language fail.
  EXPECT_EQ(offered, std::set<std::string>(kLanguages.begin(), kLanguages.end()));
  EXPECT_EQ(data.languagesRTL, std::vector<std::string>{"ar"});
  EXPECT_EQ(data.decimalSeparator.count("default"), 1u);
  // Indexing with a name that is absent adds an empty entry, so a missing link shows as a count of
  // 0 for each language and not as a crash.
  for (const char* link : {"amt", "adsExplainer", "privacyPolicy", "terms"})
    for (const std::string& language : kLanguages)
      EXPECT_EQ(data.links[link].count(language), 1u) << link << " " << language;
}

TEST_F(LocalisationContent, EveryLanguageHasEveryText) {
  // Collects ids over all languages, so a text that exists in just one of them is demanded of
  // every other.
  std::set<std::string> ids;
  for (const auto& [language, texts] : data.strings)
    for (const auto& [id, text] : texts) ids.insert(BaseId(id));
  for (const std::string& language : kLanguages) {
    // Has to stop the test when the language is absent, because at() further down would throw.
    ASSERT_EQ(data.strings.count(language), 1u) << language;
    for (const std::string& id : ids) EXPECT_TRUE(Has(language, id)) << language << ": " << id;
    for (const auto& [id, text] : data.strings.at(language))
      EXPECT_FALSE(text.empty()) << language << ": " << id;
  }
}

TEST_F(LocalisationContent, EveryCopyIdTheScenesAndTheCodeUseHasATextInEveryLanguage) {
  std::map<std::string, std::string> used;  // id → where it was found
  const fs::path assets = ZK_ASSETS_DIR;
  for (const char* folder : {"scenes", "templates", "data"})
    for (const auto& entry : fs::recursive_directory_iterator(assets / folder)) {
      if (entry.path().extension() != ".json") continue;
      // With the last argument false, broken JSON gives a discarded value instead of an exception,
      // and the next line can name the file.
      const Json j = Json::parse(ReadFile(entry.path()), nullptr, false);
      ASSERT_FALSE(j.is_discarded()) << entry.path();
      // The path relative to the assets folder keeps the folder names, so the checks for "CupData"
      // and "NormalLevelData" can match a folder as well as a file name.
      CollectIds(j, fs::relative(entry.path(), assets).string(), used);
    }
  // Finds ids written as a literal inside CopyId("..."); an id built at run time is not seen. The
  // raw string needs its own delimiter because the pattern itself contains a bracket followed by a
  // quote.
  const std::regex marked(R"re(CopyId\("([^"]+)"\))re");
  for (const char* folder : {"game", "apps"})
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(ZK_SOURCE_DIR) / folder)) {
      const auto ext = entry.path().extension();
      if (ext != ".cpp" && ext != ".h") continue;
      // Kept in a named variable because the regex iterator points into the text and needs it
      // alive for the whole loop.
      const std::string text = ReadFile(entry.path());
      for (auto it = std::sregex_iterator(text.begin(), text.end(), marked);
           it != std::sregex_iterator(); ++it)
        used.emplace((*it)[1].str(), entry.path().filename().string());
    }
  // The dialog's question, the level titles and the cup labels at least.
  for (const char* id : {"areYouSureLoseProgress", "level_forest_1", "easy"})
    EXPECT_EQ(used.count(id), 1u) << id;
  // Reached after a few known ids have been looked for, so that a collector which finds nothing
  // cannot make this loop pass by being empty.
  for (const auto& [id, where] : used)
    for (const std::string& language : kLanguages)
      EXPECT_TRUE(Has(language, id)) << where << " uses \"" << id << "\", missing in " << language;
}

TEST_F(LocalisationContent, LinksInsideTextsNameKnownLinks) {
  // Parses each text as the interface markup does and looks up the target of each link, so a
  // mistyped link id in a single translation is caught.
  for (const auto& [language, texts] : data.strings)
    for (const auto& [id, text] : texts)
      for (const auto& link : engine::TextMarkup::Parse(text).links)
        EXPECT_EQ(data.links.count(link.id), 1u) << language << " " << id << ": " << link.id;
}

TEST_F(LocalisationContent, TextsWithANumberShowIt) {
  for (const auto& [language, texts] : data.strings)
    for (const auto& [id, text] : texts) {
      // Plain texts are passed over: the rule concerns plural forms, whose id differs from its
      // base.
      if (BaseId(id) == id) continue;
      // Arabic says "one coin" and "two coins" in words.
      if (language == "ar" && (EndsWith(id, "_one") || EndsWith(id, "_two"))) continue;
      EXPECT_NE(text.find("{0}"), std::string::npos) << language << " " << id;
    }
}

// One offline legal page per language, in that language, copied to the private folder at start.
TEST_F(LocalisationContent, EveryLanguageHasItsOfflineLegalPage) {
  const fs::path assets = ZK_ASSETS_DIR;
  const Json lume = Json::parse(ReadFile(assets / "scenes/0_Lume.json"), nullptr, false);
  // Gathers the file names that the first scene's LocalFileManager copies from the "legal" folder.
  // Objects without components fall back to an empty array and are passed over.
  std::set<std::string> copied;
  for (const Json& o : lume["objects"])
    for (const Json& c : o.value("components", Json::array()))
      if (c.value("type", "") == "LocalFileManager")
        for (const Json& f : c["localFilePaths"])
          if (f.value("path", "") == "legal") copied.insert(f.value("filename", ""));
  for (const std::string& language : kLanguages) {
    const std::string name = "legal-" + language + ".html";
    const std::string page = ReadFile(assets / "streaming/legal" / name);
    ASSERT_FALSE(page.empty()) << name;
    // Two codes differ from the page's language tag: "pt-br" is written "pt-BR", and "en-gb"
    // becomes plain "en".
    const std::string htmlLang = language == "pt-br"   ? "pt-BR"
                                 : language == "en-gb" ? "en"
                                                       : language;
    // The searched text stops before the closing bracket, so further attributes may follow in the
    // tag.
    EXPECT_NE(page.find("<html lang=\"" + htmlLang + "\""), std::string::npos) << name;
    // Works both ways: the Arabic page must be marked right to left and no other page may be.
    EXPECT_EQ(page.find("dir=\"rtl\"") != std::string::npos, language == "ar") << name;
    EXPECT_EQ(copied.count(name), 1u) << name << " is not copied at start";
  }
}

// Each language's own font draws every letter of its texts (no fallback font mid-word), and
// the language names on the language buttons draw in the game's font chain.
TEST_F(LocalisationContent, EachLanguagesFontHasEveryLetterOfItsTexts) {
  const fs::path fonts = fs::path(ZK_ASSETS_DIR) / "data/FontAsset";
  // Opens a font from its asset description, by family and style. It uses EXPECT because a lambda
  // that returns a value cannot contain ASSERT; the caller checks the result for null.
  auto open = [&](const std::string& id) -> TTF_Font* {
    const Json f = Json::parse(ReadFile(fonts / (id + ".json")), nullptr, false);
    EXPECT_FALSE(f.is_discarded()) << id;
    return engine::FontLibrary::Open(
        engine::FontLibrary::FindFamily(f.value("family", ""), f.value("style", "")), 24);
  };
  for (const std::string& language : kLanguages) {
    // "Rounded" is the default, and a language may map it to another font. Both lookups must
    // succeed for the replacement to apply.
    std::string fontId = "Rounded";
    if (auto it = data.fonts.find(language); it != data.fonts.end())
      if (auto m = it->second.find("Rounded"); m != it->second.end()) fontId = m->second;
    TTF_Font* font = open(fontId);
    ASSERT_NE(font, nullptr) << fontId;
    // A set, so each missing letter is listed once however many texts use it, and one run reports
    // all of them.
    std::set<char32_t> lacking;
    for (const auto& [id, text] : data.strings.at(language))
      for (char32_t c : engine::TextMarkup::Parse(text).text)
        if (!TTF_GlyphIsProvided32(font, c)) lacking.insert(c);
    EXPECT_TRUE(lacking.empty()) << language << " (" << fontId << ") lacks "
                                 << engine::Utf32ToUtf8(
                                        std::u32string(lacking.begin(), lacking.end()));
  }
  TTF_Font* main = open("Rounded");
  TTF_Font* arabic = open("RoundedArabic");
  // Here a letter may come from either font, since a panel in one language shows the names of all
  // of them; the Arabic name would not have to be in the main font.
  for (const auto& [code, name] : data.languages)
    for (char32_t c : engine::Utf8ToUtf32(name))
      EXPECT_TRUE(TTF_GlyphIsProvided32(main, c) || TTF_GlyphIsProvided32(arabic, c)) << code;
}

}  // namespace
