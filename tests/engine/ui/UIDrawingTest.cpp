#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasPass.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "engine/ui/text/TextLayout.h"
#include "tests/engine/ui/UITestSupport.h"
#include "tests/support/FrameAllocations.h"

namespace {

using engine::Color;

class UIDrawingTest : public ui_test::UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    auto* go = engine::GameObject::Create("Camera");
    go->transform()->SetPosition({50, 20, -10});
    cam = go->AddComponent<engine::Camera>();
    cam->backgroundColor = Color::black();
  }
  engine::Camera* cam = nullptr;
  // The screen pixel at a screen point (origin bottom-left).
  Color At(int x, int y) {
    if (pixels.empty()) engine::RenderSystem::instance()->device().ReadScreen(pixels, w, h);
    const std::uint8_t* p = &pixels[(static_cast<std::size_t>(h - 1 - y) * w + x) * 4];
    return Color::FromBytes(p[0], p[1], p[2], p[3]);
  }
  void Draw() {
    Frames(1);
    pixels.clear();
  }
  std::vector<std::uint8_t> pixels;
  int w = 0, h = 0;
};

TEST_F(UIDrawingTest, LaterSiblingsDrawOnTopWithGroupAlphaMasksAndFill) {
  auto* canvas = MakeCanvas();
  auto* back = MakeImage(canvas->transform(), {100, 100}, 100, "Back");
  back->color = {1, 0, 0, 1};
  auto* front = MakeImage(canvas->transform(), {130, 100}, 40, "Front");
  front->color = {0, 0, 1, 1};
  auto* faded = MakeImage(canvas->transform(), {400, 100}, 60, "Faded");
  faded->color = {1, 1, 1, 1};
  faded->gameObject()->AddComponent<engine::CanvasGroup>()->alpha = 0.5f;
  // A mask 40 px wide around x = 700 clips its 200 px child.
  auto* mask = MakeImage(canvas->transform(), {700, 100}, 40, "Mask");
  mask->color = Color::clear();
  mask->gameObject()->AddComponent<engine::RectMask2D>();
  auto* clipped = MakeImage(mask->transform(), {20, 20}, 200, "Clipped");
  clipped->color = {0, 1, 0, 1};
  auto* bar = MakeImage(canvas->transform(), {1000, 100}, 100, "Bar");
  bar->type = engine::ImageType::Filled;
  bar->fillAmount = 0.25f;
  Draw();
  EXPECT_TRUE(At(80, 100) == Color(1, 0, 0, 1));
  EXPECT_TRUE(At(130, 100) == Color(0, 0, 1, 1));
  EXPECT_NEAR(At(400, 100).r, 0.5f, 0.02f);
  EXPECT_TRUE(At(700, 100) == Color(0, 1, 0, 1));
  EXPECT_TRUE(At(740, 100) == Color::black());  // outside the mask
  EXPECT_TRUE(At(960, 100) == Color::white());
  EXPECT_TRUE(At(990, 100) == Color::black());  // past a quarter of the bar
  // Inactive objects and disabled graphics draw nothing.
  front->SetEnabled(false);
  back->gameObject()->SetActive(false);
  Draw();
  EXPECT_TRUE(At(130, 100) == Color::black());
}

TEST_F(UIDrawingTest, AQuarterTurnedPictureTurnsAndIsNotMirrored) {
  // Left half red, right half blue: a quarter turn to the left puts red at the bottom.
  auto tex = engine::Texture2D::Create(16, 16, {1, 0, 0, 1});
  for (int y = 0; y < 16; ++y)
    for (int x = 8; x < 16; ++x) tex->SetPixel(x, y, {0, 0, 1, 1});
  auto picture = engine::Sprite::Create(tex, {0, 0, 16, 16}, {0.5f, 0.5f}, 100.0f);
  auto* canvas = MakeCanvas();
  struct Case {
    float degrees;
    glm::ivec2 red, blue;  // screen points (origin bottom-left) inside each half
  } cases[] = {
      {0, {180, 200}, {220, 200}},
      {90, {200, 180}, {200, 220}},
      {-90, {200, 220}, {200, 180}},
      {180, {220, 200}, {180, 200}},
  };
  auto* image = MakeImage(canvas->transform(), {200, 200}, 80);
  image->SetSprite(picture);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    image->transform()->SetLocalEulerAngles({0, 0, c.degrees});
    Draw();
    EXPECT_TRUE(At(c.red.x, c.red.y) == Color(1, 0, 0, 1));
    EXPECT_TRUE(At(c.blue.x, c.blue.y) == Color(0, 0, 1, 1));
  }
}

TEST_F(UIDrawingTest, CameraAndWorldCanvasesDrawThroughTheirCamera) {
  auto* screenCanvas = MakeCanvas();
  screenCanvas->renderMode = engine::RenderMode::ScreenSpaceCamera;
  screenCanvas->worldCamera = cam;
  // Centred on the canvas: the middle of the screen whatever the camera's position.
  auto* centre = MakeImage(screenCanvas->transform(), {640, 360}, 20, "Centre");
  centre->color = {0, 1, 0, 1};
  // A world canvas: a 1 x 1 unit image at world (51, 20), one unit right of the view's centre.
  auto* worldGo = engine::GameObject::Create("WorldCanvas");
  auto* world = worldGo->AddComponent<engine::Canvas>();
  world->renderMode = engine::RenderMode::WorldSpace;
  auto* wrt = world->rectTransform();
  wrt->SetSizeDelta({4, 4});
  wrt->SetPosition({50, 20, 0});
  auto* img = engine::GameObject::Create("Sign", worldGo->transform());
  auto* irt = engine::RectTransform::Ensure(img);
  irt->SetSizeDelta({1, 1});
  irt->SetAnchoredPosition({1, 0});
  img->AddComponent<engine::Image>()->color = {1, 0, 1, 1};
  Draw();
  EXPECT_TRUE(At(640, 360) == Color(0, 1, 0, 1));
  const glm::vec3 sign = cam->WorldToScreenPoint({51, 20, 0});
  EXPECT_TRUE(At(static_cast<int>(sign.x), static_cast<int>(sign.y)) == Color(1, 0, 1, 1));
  EXPECT_TRUE(At(static_cast<int>(sign.x) + 60, static_cast<int>(sign.y)) == Color::black());
}

TEST_F(UIDrawingTest, TextDrawsInItsColourInsideItsRectangle) {
  auto* canvas = MakeCanvas();
  auto* go = engine::GameObject::Create("Label", canvas->transform());
  auto* rt = engine::RectTransform::Ensure(go);
  rt->SetAnchorMin({0, 0});
  rt->SetAnchorMax({0, 0});
  rt->SetAnchoredPosition({300, 300});
  rt->SetSizeDelta({200, 100});
  auto* text = go->AddComponent<engine::Text>();
  text->SetText("███");
  text->fontSize = 40;
  text->color = {1, 1, 0, 1};
  text->alignment = engine::TextAlignmentOptions::Center;
  Draw();
  int yellow = 0, outside = 0;
  for (int y = 200; y < 400; y += 2)
    for (int x = 150; x < 450; x += 2) {
      const Color c = At(x, y);
      const bool lit = c.r > 0.5f && c.g > 0.5f && c.b < 0.3f;
      const bool inside = x >= 200 && x < 400 && y >= 250 && y < 350;
      if (lit && inside) ++yellow;
      if (lit && !inside) ++outside;
    }
  EXPECT_GT(yellow, 100);
  EXPECT_EQ(outside, 0);
}

// A card growing under its price (a scale tween): the text is not laid out again for every frame
// of the growth but drawn scaled, at the card's size each frame; once the size holds still it is
// laid out for it, and looks as a text made at that size does.
TEST_F(UIDrawingTest, AGrowingTextIsDrawnScaledAndLaidOutOnceItSettles) {
  auto* canvas = MakeCanvas();
  auto* card = MakeImage(canvas->transform(), {320, 240}, 10, "Card");
  card->color = Color::clear();
  auto makeLabel = [&](engine::Transform* parent) {
    auto* go = engine::GameObject::Create("Price", parent);
    auto* rt = engine::RectTransform::Ensure(go);
    rt->SetSizeDelta({300, 100});
    auto* text = go->AddComponent<engine::Text>();
    text->SetText("███");
    text->fontSize = 48;
    text->color = {1, 1, 0, 1};
    text->alignment = engine::TextAlignmentOptions::Center;
    return text;
  };
  makeLabel(card->transform());
  // Lit columns across the text's row: its drawn width.
  auto width = [&] {
    int lo = 10000, hi = -1;
    for (int x = 0; x < 640; ++x) {
      const Color c = At(x, 240);
      if (c.r > 0.5f && c.g > 0.5f && c.b < 0.3f) lo = std::min(lo, x), hi = std::max(hi, x);
    }
    return hi < 0 ? 0 : hi - lo + 1;
  };
  card->transform()->SetLocalScale(glm::vec3(0.8f));
  Draw();
  Draw();
  const int small = width();
  const std::uint64_t layouts = engine::TextLayout::builtCount();
  std::vector<int> widths;
  const auto counted = testing_support::CountFrameAllocations(
      60,
      [&](int i) {
        if (i > 0) widths.push_back(width());
        pixels.clear();
        card->transform()->SetLocalScale(glm::vec3(0.8f + 0.4f * static_cast<float>(i) / 59.0f));
      },
      [] { return false; });
  // Growing by half: laid out again a few times ahead of the growth, never every frame.
  EXPECT_LE(engine::TextLayout::builtCount() - layouts, 3u);
  EXPECT_LE(counted.allocatingFrames, 3) << counted.report;
  // Each frame it is drawn at the card's size.
  for (std::size_t i = 0; i < widths.size(); ++i) {
    const float scale = 0.8f + 0.4f * static_cast<float>(i) / 59.0f;
    EXPECT_NEAR(static_cast<float>(widths[i]), small * scale / 0.8f, 3.0f) << i;
  }
  Draw();
  Draw();
  const int settled = width();
  std::vector<std::uint8_t> grown = pixels;
  // The same text made at rest at that size.
  engine::Destroy(card->gameObject());
  auto* fresh = MakeImage(canvas->transform(), {320, 240}, 10, "Fresh");
  fresh->color = Color::clear();
  fresh->transform()->SetLocalScale(glm::vec3(1.2f));
  makeLabel(fresh->transform());
  Draw();
  EXPECT_EQ(width(), settled);
  EXPECT_TRUE(pixels == grown) << "the settled text differs from one laid out at that size";
}

// Images off the screen or outside their mask are not drawn at all, and the picture is the same;
// a text whose box is off screen is still drawn (its lines may run onto the screen).
TEST_F(UIDrawingTest, GraphicsOffTheScreenOrTheirMaskAreLeftOut) {
  auto* canvas = MakeCanvas();
  auto* shown = MakeImage(canvas->transform(), {100, 100}, 40, "Shown");
  shown->color = {1, 0, 0, 1};
  auto* edge = MakeImage(canvas->transform(), {-15, 100}, 40, "Edge");  // half on screen
  edge->color = {0, 0, 1, 1};
  MakeImage(canvas->transform(), {-100, 100}, 40, "Left");
  MakeImage(canvas->transform(), {640, 2000}, 40, "Above");
  auto* mask = MakeImage(canvas->transform(), {700, 100}, 40, "Mask");
  mask->color = Color::clear();
  mask->gameObject()->AddComponent<engine::RectMask2D>();
  MakeImage(mask->transform(), {200, 0}, 20, "Hidden");  // well right of the 40 px mask
  auto* label = engine::GameObject::Create("Label", canvas->transform());
  auto* rt = engine::RectTransform::Ensure(label);
  rt->SetAnchorMin({0, 0});
  rt->SetAnchorMax({0, 0});
  rt->SetAnchoredPosition({-300, 300});
  rt->SetSizeDelta({20, 20});
  label->AddComponent<engine::Text>()->SetText("x");
  const std::uint64_t before = engine::CanvasPass::graphicsCulled();
  Draw();
  EXPECT_EQ(engine::CanvasPass::graphicsCulled() - before, 3u);  // Left, Above, Hidden
  EXPECT_TRUE(At(100, 100) == Color(1, 0, 0, 1));
  EXPECT_TRUE(At(2, 100) == Color(0, 0, 1, 1));
  EXPECT_TRUE(At(740, 100) == Color::black());
}

}  // namespace
