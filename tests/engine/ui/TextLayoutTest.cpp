#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Text.h"
#include "engine/ui/text/FontAsset.h"
#include "engine/ui/text/FontLibrary.h"
#include "engine/ui/text/TextLayout.h"
#include "engine/ui/text/TextMarkup.h"
#include "tests/engine/ui/UITestSupport.h"

namespace {

using engine::TextLayout;

TextLayout Lay(const std::string& text, bool rtl = false, float wrap = 0.0f) {
  TextLayout::Request r;
  r.text = text;
  r.pixelSize = 32;
  r.rightToLeft = rtl;
  r.maxWidth = wrap;
  return TextLayout::Build(r);
}

std::vector<std::string> VisualRuns(const TextLayout& l) {
  std::vector<std::string> out;
  for (auto& b : l.boxes) out.push_back(b.text);
  return out;
}

TEST(TextLayoutTest, MixedDirectionsComeOutInVisualOrder) {
  struct Case {
    const char* text;
    bool rtl;
    std::vector<std::string> runs;  // left to right on screen
  };
  const Case cases[] = {
      // A number after Arabic in a right-to-left paragraph stands at the left, in Western digits.
      {"مرحبا 123", true, {"123", "مرحبا "}},
      // Hebrew inside a left-to-right line keeps its place; the number after it reads with it.
      {"abc שלום 123 def", false, {"abc ", "123", "שלום ", " ", "def"}},
      // Latin inside a right-to-left paragraph.
      {"שלום world!", true, {"!", "world", "שלום "}},
  };
  for (const Case& c : cases) {
    const TextLayout l = Lay(c.text, c.rtl);
    EXPECT_EQ(VisualRuns(l), c.runs) << c.text << ": " << ::testing::PrintToString(VisualRuns(l));
    for (std::size_t i = 1; i < l.boxes.size(); ++i)
      EXPECT_GE(l.boxes[i].x, l.boxes[i - 1].x) << c.text;
  }
}

// Each open font holds its tables and glyph cache: a fallback for another script opens only
// when a text needs one of its characters.
TEST(TextLayoutTest, FallbackFontsOpenOnlyForTextThatNeedsThem) {
  engine::FontAsset font;
  font.family = "Comfortaa";
  font.style = "Bold";
  font.fallbacks = {"Noto Sans Hebrew", "Noto Sans Arabic", "DejaVu Sans"};
  auto lay = [&](const std::string& text, int size) {
    TextLayout::Request r;
    r.text = text;
    r.font = &font;
    r.pixelSize = size;
    return TextLayout::Build(r);
  };
  const std::string hebrew = engine::FontLibrary::FindFamily("Noto Sans Hebrew");
  const std::string arabic = engine::FontLibrary::FindFamily("Noto Sans Arabic");
  ASSERT_FALSE(arabic.empty());
  const std::size_t before = engine::FontLibrary::OpenCount();
  EXPECT_GT(lay("Hello, world", 41).width, 0);
  EXPECT_LE(engine::FontLibrary::OpenCount(), before + 1);
  // Fallbacks other tests of this run opened stay open; the point is what Latin text opens.
  const bool hebrewWasOpen = engine::FontLibrary::IsOpen(hebrew);
  const bool arabicWasOpen = engine::FontLibrary::IsOpen(arabic);
  EXPECT_GT(lay("Hello again", 43).width, 0);
  EXPECT_EQ(engine::FontLibrary::IsOpen(hebrew), hebrewWasOpen);
  EXPECT_EQ(engine::FontLibrary::IsOpen(arabic), arabicWasOpen);
  // Comfortaa has no Arabic: the fallbacks up to one that has.
  EXPECT_GT(lay("مرحبا", 41).width, 0);
  EXPECT_TRUE(engine::FontLibrary::IsOpen(arabic));
  const std::size_t withArabic = engine::FontLibrary::OpenCount();
  EXPECT_GT(lay("Hello again", 45).width, 0);
  EXPECT_EQ(engine::FontLibrary::OpenCount(), withArabic);
}

// One open font serves every size of its file. Laid out at sizes in any order, a text comes out
// exactly as a font opened at that size alone draws it: same width, same pixels.
TEST(TextLayoutTest, SizesShareOneFontPerFileAndLayOutAsSeparateFonts) {
  struct Case {
    const char* family;
    const char* style;
    const char* text;
    bool rtl;
    const char* script;
  };
  const Case cases[] = {
      {"Comfortaa", "Bold", "Tap to race!", false, "Latn"},
      {"Comfortaa", "Bold", "Поехали!", false, "Latn"},
      {"Noto Sans Arabic", "", "هيا نتسابق", true, "Arab"},
  };
  const int sizes[] = {24, 57, 18, 24, 33, 57, 18};
  for (const Case& c : cases) {
    engine::FontAsset font;
    font.family = c.family;
    font.style = c.style;
    font.fallbacks = {};
    const std::string file = engine::FontLibrary::FindFamily(c.family, c.style);
    ASSERT_FALSE(file.empty()) << c.family;
    std::size_t opened = 0;
    for (int size : sizes) {
      TextLayout::Request r;
      r.text = c.text;
      r.font = &font;
      r.pixelSize = size;
      r.rightToLeft = c.rtl;
      const TextLayout l = TextLayout::Build(r);
      if (opened == 0) opened = engine::FontLibrary::OpenCount();
      EXPECT_EQ(engine::FontLibrary::OpenCount(), opened) << c.text << " at " << size;
      ASSERT_NE(l.texture, nullptr);
      ASSERT_EQ(l.boxes.size(), 1u) << c.text;

      TTF_Font* alone = TTF_OpenFont(file.c_str(), size);
      ASSERT_NE(alone, nullptr);
      TTF_SetFontHinting(alone, TTF_HINTING_LIGHT);
      TTF_SetFontDirection(alone, c.rtl ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
      TTF_SetFontScriptName(alone, c.script);
      SDL_Surface* ref = TTF_RenderUTF8_Blended(alone, c.text, {255, 255, 255, 255});
      ASSERT_NE(ref, nullptr);
      EXPECT_EQ(l.width, ref->w) << c.text << " at " << size;
      const int lineHeight = std::max({TTF_FontLineSkip(alone), TTF_FontHeight(alone),
                                       TTF_FontAscent(alone) + std::abs(TTF_FontDescent(alone))});
      EXPECT_EQ(l.height, lineHeight) << c.text << " at " << size;
      int differing = 0;
      SDL_LockSurface(ref);
      for (int y = 0; y < std::min(ref->h, l.height); ++y)
        for (int x = 0; x < std::min(ref->w, l.width); ++x) {
          const std::uint8_t a = static_cast<const std::uint8_t*>(
              ref->pixels)[static_cast<std::size_t>(y) * ref->pitch + x * 4 + 3];
          if (std::lround(l.texture->GetPixel(x, y).a * 255.0f) != a) ++differing;
        }
      SDL_UnlockSurface(ref);
      EXPECT_EQ(differing, 0) << c.text << " at " << size;
      SDL_FreeSurface(ref);
      TTF_CloseFont(alone);
    }
  }
}

// The runs of a screen left behind do not stay cached once a scene replaces the others.
TEST(TextLayoutTest, CachedRunsGoWhenASceneReplacesTheOthers) {
  EXPECT_GT(Lay("Tap to start").width, 0);
  ASSERT_GT(TextLayout::cachedRuns(), 0u);
  const std::size_t runs = TextLayout::cachedRuns();
  engine::SceneManager::sceneLoaded.Invoke(nullptr, engine::LoadSceneMode::Additive);
  EXPECT_EQ(TextLayout::cachedRuns(), runs);
  engine::SceneManager::sceneLoaded.Invoke(nullptr, engine::LoadSceneMode::Single);
  EXPECT_EQ(TextLayout::cachedRuns(), 0u);
  const TextLayout again = Lay("Tap to start");  // laid out again, the same
  EXPECT_EQ(again.width, Lay("Tap to start").width);
  EXPECT_GT(again.width, 0);
}

TEST(TextLayoutTest, ArabicLettersJoin) {
  // Joined (medial) beh forms are much narrower than four isolated letters.
  const float joined = static_cast<float>(Lay("بببب", true).width);
  const float isolated = static_cast<float>(Lay("ب", true).width) * 4.0f;
  EXPECT_LT(joined, isolated * 0.8f);
  const TextLayout l = Lay("بببب", true);
  ASSERT_EQ(l.boxes.size(), 1u);
  EXPECT_TRUE(l.boxes[0].rtl);
  ASSERT_NE(l.texture, nullptr);
}

TEST(TextLayoutTest, WrapsAtSpacesAndKeepsLinkRuns) {
  const TextLayout one = Lay("tap the <link=\"terms\">terms</link> here");
  ASSERT_EQ(one.links.size(), 1u);
  EXPECT_EQ(one.links[0].id, "terms");
  EXPECT_EQ(one.links[0].text, "terms");
  const TextLayout wrapped =
      Lay("tap the <link=\"terms\">terms</link> here", false, static_cast<float>(one.width) * 0.6f);
  EXPECT_EQ(wrapped.lineCount, 2);
  EXPECT_LE(wrapped.width, static_cast<int>(one.width * 0.6f) + 1);
  // The link run is found where it was laid out.
  const TextLayout::Box* box = nullptr;
  for (auto& b : wrapped.boxes)
    if (b.link == 0) box = &b;
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(wrapped.LinkAt(box->x + box->width / 2, box->y + box->height / 2), 0);
  EXPECT_EQ(wrapped.LinkAt(-5, -5), -1);
  // Explicit breaks.
  EXPECT_EQ(Lay("a\nb<br>c").lineCount, 3);
}

// A link is underlined: the row below the baseline holds ink across the link's whole width, and
// none under plain text.
TEST(TextLayoutTest, LinksAreUnderlined) {
  auto inkAcross = [](const TextLayout& l, const TextLayout::Box& b) {
    int best = 0;
    for (int y = static_cast<int>(b.y); y < static_cast<int>(b.y + b.height); ++y) {
      int ink = 0;
      for (int x = static_cast<int>(b.x) + 1; x < static_cast<int>(b.x + b.width) - 1; ++x)
        if (l.texture->GetPixel(x, y).a > 0.5f) ++ink;
      best = std::max(best, ink);
    }
    return best / (b.width - 2.0f);
  };
  const TextLayout linked = Lay("<link=\"terms\">terms</link>");
  const TextLayout plain = Lay("terms");
  ASSERT_TRUE(linked.texture && plain.texture);
  EXPECT_GT(inkAcross(linked, linked.boxes.front()), 0.95f);
  EXPECT_LT(inkAcross(plain, plain.boxes.front()), 0.9f);
}

TEST(TextLayoutTest, MarkupSurvivesBrokenInput) {
  const auto m = engine::TextMarkup::Parse("<b>x</b> <link=a>open <unknown> \xff\xfe");
  EXPECT_EQ(m.links.size(), 1u);
  EXPECT_EQ(m.links[0].id, "a");
  EXPECT_EQ(m.links[0].end, m.text.size());  // an unclosed link runs to the end
  EXPECT_NE(m.text.find(U"<unknown>"), std::u32string::npos);
  EXPECT_EQ(m.text.back(), U'\uFFFD');
  EXPECT_EQ(Lay("").width, 0);
  EXPECT_EQ(Lay("").texture, nullptr);
}

class TextComponentTest : public ui_test::UITest {};

TEST_F(TextComponentTest, PreferredSizeAndLinkUnderThePointer) {
  auto* canvas = MakeCanvas();
  auto* go = engine::GameObject::Create("Label", canvas->transform());
  auto* rt = engine::RectTransform::Ensure(go);
  rt->SetAnchorMin({0, 0});
  rt->SetAnchorMax({0, 0});
  rt->SetPivot({0, 0});
  rt->SetSizeDelta({600, 100});
  rt->SetAnchoredPosition({100, 100});
  auto* text = go->AddComponent<engine::Text>();
  text->fontSize = 30;
  text->SetText("read the <link=\"privacyPolicy\">privacy page</link>");
  const glm::vec2 size = text->GetPreferredValues();
  EXPECT_GT(size.x, 150);
  EXPECT_LT(size.x, 600);
  EXPECT_GT(size.y, 30);
  EXPECT_LT(size.y, 50);
  // Wrapping at a narrower width makes it taller.
  EXPECT_GT(text->GetPreferredValues(size.x * 0.6f).y, size.y * 1.5f);
  // Top-left aligned: the link is near the right end of the only line.
  EXPECT_EQ(text->FindIntersectingLink({100 + size.x - 10, 200 - size.y / 2}, nullptr), 0);
  EXPECT_EQ(text->GetLinkID(0), "privacyPolicy");
  EXPECT_EQ(text->FindIntersectingLink({105, 200 - size.y / 2}, nullptr), -1);
  EXPECT_EQ(text->GetLinkID(4), "");
}

}  // namespace
