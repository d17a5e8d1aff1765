/*
 * Builds a small speech-bubble scene and checks that the bubble's box follows its text through
 * language changes, size limits and switched-off axes. SetUp loads the strings and selects English
 * before it builds the scene, then runs one frame so the box is laid out before a test reads it.
 * Show swaps the copy id and the language and steps a frame, and Size then reads the resulting
 * rectangle. The selected language lives in the shared Localiser instance, so SetUp selects it
 * again for each test.
 */
#include "game/localisation/TextSizer.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/serial/SceneFile.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/localisation/Localiser.h"
#include "game/localisation/TextElementLocaliser.h"
#include "tests/support/EngineFixture.h"

namespace {

using zk::Localiser;
using zk::TextSizer;

// A speech bubble: a box with a text inside it, both sized to the text.
constexpr const char* kScene = R"({"objects": [
  {"name": "Canvas", "transform": {"type": "RectTransform"}, "components": [{"type": "Canvas"}],
   "children": [
    {"name": "Bubble", "id": 1, "transform": {"type": "RectTransform", "sizeDelta": [200, 80]},
     "components": [{"type": "TextSizer", "Text": 2, "Padding": [40, 20]}],
     "children": [
      {"name": "Label", "id": 2, "transform": {"type": "RectTransform", "sizeDelta": [200, 80]},
       "components": [{"type": "Text", "fontSize": 40},
                      {"type": "TextElementLocaliser", "copyId": "word"}]}]}
   ]}
]})";

// The German "giant" has no spaces, so wrapping between words cannot narrow it, while "story" is
// made of short words that wrap freely.
constexpr const char* kTexts = R"({
  "languages": {"en-gb": "English", "de": "Deutsch"},
  "strings": {
    "en-gb": {"word": "Ship", "giant": "Steamboat", "story": "One two three four five six"},
    "de": {"word": "Dampfschifffahrt",
           "giant": "Donaudampfschifffahrtselektrizitätenhauptbetriebswerkbauunterbeamtengesellschaft",
           "story": "Eins zwei drei vier fünf sechs sieben acht neun zehn elf zwölf"}}})";

class TextSizerTest : public testing_support::EngineTest {
 protected:
  TextSizerTest() { assetsDir = ZK_ASSETS_DIR; }
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_TRUE(Localiser::Instance()->LoadLocalisationText(kTexts));
    Localiser::Instance()->SetSelectedLanguage("en-gb");
    ASSERT_TRUE(
        engine::BuildSceneFromText(*engine::SceneManager::CreateScene("Bubble"), kScene, "test")
            .empty());
    sizer = engine::GameObject::Find("Bubble")->GetComponent<TextSizer>();
    label = engine::GameObject::Find("Label")->GetComponent<engine::Text>();
    Frames(1);
  }
  // Works for components on a RectTransform. On a plain transform the cast gives null and the
  // dereference fails.
  static glm::vec2 Size(engine::Component* c) {
    const engine::Rect r = dynamic_cast<engine::RectTransform*>(c->transform())->rect();
    return {r.width, r.height};
  }
  // Both changes are made before the single frame, so the sizer is measured once, on the final
  // text.
  void Show(const char* copyId, const char* language) {
    label->gameObject()->GetComponent<zk::TextElementLocaliser>()->SetNewCopyId(copyId);
    Localiser::Instance()->SetSelectedLanguage(language);
    Frames(1);
  }
  TextSizer* sizer = nullptr;
  engine::Text* label = nullptr;
};

TEST_F(TextSizerTest, TheBoxGrowsWithALongGermanWord) {
  const glm::vec2 english = Size(sizer);
  // Padding counts once per axis, not once per side: a text 100 wide expects a box 140 wide. The
  // 1000 is wide enough to keep the short word on one line.
  EXPECT_NEAR(english.x, label->GetPreferredValues(1000).x + 40, 0.5f);
  EXPECT_NEAR(english.y, label->GetPreferredValues(1000).y + 20, 0.5f);
  Show("word", "de");
  const glm::vec2 german = Size(sizer);
  EXPECT_GT(german.x, english.x * 2);
  EXPECT_NEAR(german.x, label->GetPreferredValues(1000).x + 40, 0.5f);
  // The text's own box follows, so the word is drawn whole.
  EXPECT_EQ(Size(label), german);
  // Exact equality: the size must come from the current text alone, with nothing left over from
  // the longer word.
  Show("word", "en-gb");
  EXPECT_EQ(Size(sizer), english);
}

// Each axis is clamped to its bounds; the width never passes the maximum plus the padding, and a
// wrapped text grows the height instead.
TEST_F(TextSizerTest, SizesStayWithinTheirBounds) {
  struct Case {
    const char* what;
    const char* copyId;
    TextSizer::Mode axes;
    glm::vec2 minSize, maxSize;
  };
  // Infinity leaves an axis without a maximum, so the upper check on it always holds.
  const float inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {"one word wider than the maximum",
       "giant",
       TextSizer::Mode::Horizontal,
       {0, 0},
       {1000, inf}},
      {"a short word, a wider minimum", "word", TextSizer::Mode::Both, {600, 100}, {1000, inf}},
      {"a story wraps within the width", "story", TextSizer::Mode::Vertical, {0, 0}, {1000, inf}},
      {"a story in a short box", "story", TextSizer::Mode::Both, {0, 0}, {400, 90}},
  };
  // The cases share one bubble, so each starts from the size the case before it left.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sizer->ControlAxes = c.axes;
    sizer->MinSize = c.minSize;
    sizer->MaxSize = c.maxSize;
    sizer->Refresh();
    Show(c.copyId, "de");
    const glm::vec2 size = Size(sizer);
    const bool width = c.axes != TextSizer::Mode::Vertical;
    const bool height = c.axes != TextSizer::Mode::Horizontal;
    if (width) {
      // The bounds apply to the text and the padding comes on top: the last case allows a box of
      // up to 440 by 110.
      EXPECT_LE(size.x, c.maxSize.x + 40 + 0.01f);
      EXPECT_GE(size.x, c.minSize.x + 40 - 0.01f);
    }
    if (height) {
      EXPECT_LE(size.y, c.maxSize.y + 20 + 0.01f);
      EXPECT_GE(size.y, c.minSize.y + 20 - 0.01f);
    }
    if (!height) {
      // With the height not controlled, the box and its label must still agree on it.
      EXPECT_FLOAT_EQ(size.y, Size(label).y);
    }
  }
  // Vertical only: the width is the box's own, and twelve words need several lines.
  sizer->ControlAxes = TextSizer::Mode::Vertical;
  // The last case left a maximum height of 90, which would cap a text of several lines.
  sizer->MaxSize = {1000, inf};
  sizer->Refresh();
  Frames(1);
  // The last case also left the box at most 440 wide, so the text wraps at 400 or less, not at the
  // 1000 set above.
  EXPECT_FLOAT_EQ(sizer->MaxX(), Size(sizer).x - 40);
  // At a width of 100000 nothing wraps, so this is the height of a single line.
  EXPECT_GT(Size(sizer).y, 2 * label->GetPreferredValues(100000).y);
}

TEST_F(TextSizerTest, NoAxesOrNoTextChangesNothing) {
  sizer->ControlAxes = TextSizer::Mode::None;
  sizer->Refresh();
  Frames(1);
  const glm::vec2 before = Size(sizer);
  // The longest word would widen the box at once if an axis were still controlled.
  Show("giant", "de");
  EXPECT_EQ(Size(sizer), before);
  sizer->ControlAxes = TextSizer::Mode::Both;
  sizer->Text = nullptr;
  sizer->Refresh();
  Frames(2);
  EXPECT_EQ(Size(sizer), before);
}

}  // namespace
