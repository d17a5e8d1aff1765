#include "game/ui/ConfirmationPanel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputInjector.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/serial/AssetDatabase.h"
#include "engine/serial/SceneFile.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/localisation/Localiser.h"
#include "game/ui/IConfirmable.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::InputInjector;
using zk::ConfirmationPanel;

// Writes down every answer it hears, with the frame it heard it in.
class AnswerLog : public engine::Component, public zk::IConfirmable {
 public:
  void OnSuccess() override { answers.push_back("success@" + Frame()); }
  void OnFail() override { answers.push_back("fail@" + Frame()); }
  static std::string Frame() { return std::to_string(engine::Time::frameCount()); }
  std::vector<std::string> answers;
};

std::shared_ptr<engine::Sprite> Picture(int width, int height, float pixelsPerUnit = 100.0f) {
  return engine::Sprite::Create(engine::Texture2D::Create(width, height, engine::Color::white()),
                                {0, 0, width, height}, {0.5f, 0.5f}, pixelsPerUnit);
}

// The shipped dialog template on an overlay canvas at one pixel per unit.
class ConfirmationPanelTest : public testing_support::EngineTest {
 protected:
  ConfirmationPanelTest() {
    assetsDir = ZK_ASSETS_DIR;
    frameTime = 0.05f;
  }
  // Frames the grow (1 s) and the shrink (0.2 s) take.
  static constexpr int kGrowFrames = 20;
  static constexpr int kShrinkFrames = 4;
  void SetUp() override {
    EngineTest::SetUp();
    zk::Localiser::Instance()->SetSelectedLanguage("en-gb");
    auto* canvasObject = engine::GameObject::Create("Canvas");
    canvasObject->AddComponent<engine::Canvas>()->UpdateRoot();
    canvas = canvasObject->transform();
    listener = engine::GameObject::Create("Listener")->AddComponent<AnswerLog>();
  }

  ConfirmationPanel* Open() {
    auto* panel = engine::InstantiateAs<ConfirmationPanel>(
        engine::AssetDatabase::GetTemplate("ConfirmationPanel"), canvas);
    EXPECT_NE(panel, nullptr);
    return panel;
  }
  static glm::vec2 Centre(engine::Component* c) {
    const auto corners = dynamic_cast<engine::RectTransform*>(c->transform())->GetWorldCorners();
    return glm::vec2(corners[0] + corners[2]) * 0.5f;
  }
  static float InnerScale(ConfirmationPanel* p) { return p->inner->localScale().x; }

  engine::Transform* canvas = nullptr;
  AnswerLog* listener = nullptr;
};

TEST_F(ConfirmationPanelTest, TemplateIsWiredAndAsksInThePlayersLanguage) {
  ASSERT_TRUE(errors.empty()) << errors.front();
  ConfirmationPanel* panel = Open();
  ASSERT_TRUE(panel->yesButton && panel->noButton && panel->textField && panel->inner &&
              panel->imageHolder);
  panel->transform()->SetLocalPosition({120.0f, -40.0f, 0.0f});
  panel->Confirm("areYouSureLoseProgress", listener);
  EXPECT_EQ(panel->textField->text(), "Leave now? Your progress will be lost!");
  EXPECT_EQ(panel->transform()->localPosition(), glm::vec3(0.0f));
  EXPECT_FALSE(panel->imageHolder->gameObject()->activeSelf());
  EXPECT_EQ(panel->confirmable, listener);
}

// The question follows a language switch while the dialog is open, Arabic reading from the
// right; an id without a text shows nothing rather than the id.
TEST_F(ConfirmationPanelTest, QuestionFollowsTheLanguageAndNeverShowsTheId) {
  ConfirmationPanel* panel = Open();
  panel->Confirm("areYouSureDeleteCar2", listener);
  zk::Localiser::Instance()->SetSelectedLanguage("de");
  EXPECT_EQ(panel->textField->text(), "Dieses Auto löschen?");
  EXPECT_FALSE(panel->textField->isRightToLeftText);
  zk::Localiser::Instance()->SetSelectedLanguage("ar");
  EXPECT_EQ(panel->textField->text(), "هل تريد حذف هذه السيارة؟");
  EXPECT_TRUE(panel->textField->isRightToLeftText);
  // Centred stays centred in either direction.
  EXPECT_EQ(panel->textField->alignment, engine::TextAlignmentOptions::Center);
  panel->Confirm("noSuchQuestion", listener);
  EXPECT_EQ(panel->textField->text(), "");
}

// Both answers, while the game is paused: the dialog grows in over 1 s and shrinks away in
// 0.2 s on real time, and the confirmable hears the answer only once the shrink has ended.
TEST_F(ConfirmationPanelTest, AnswersArriveAfterTheShrinkEvenWhilePaused) {
  struct Case {
    bool yes;
    const char* heard;
  };
  for (const Case& c : {Case{true, "success"}, Case{false, "fail"}}) {
    SCOPED_TRACE(c.heard);
    listener->answers.clear();
    engine::Time::SetTimeScale(0.0f);
    ConfirmationPanel* panel = Open();
    panel->Confirm("areYouSureLoseProgress", listener);
    Frames(1);
    EXPECT_GT(InnerScale(panel), 0.8f - 1e-4f);
    EXPECT_LT(InnerScale(panel), 1.0f);
    Frames(kGrowFrames - 1);
    EXPECT_FLOAT_EQ(InnerScale(panel), 1.0f);

    InputInjector::Tap(Centre(c.yes ? panel->yesButton : panel->noButton));
    Frames(2);  // press, then the release that clicks
    const int clickFrame = engine::Time::frameCount();
    EXPECT_TRUE(panel->Answered());
    Frames(kShrinkFrames - 2);
    EXPECT_TRUE(listener->answers.empty());
    EXPECT_GT(InnerScale(panel), 0.0f);
    Frames(2);
    ASSERT_EQ(listener->answers.size(), 1u);
    const std::string heard = listener->answers[0];
    EXPECT_EQ(heard.substr(0, heard.find('@')), c.heard);
    // The shrink takes its first step in the click frame.
    EXPECT_EQ(std::stoi(heard.substr(heard.find('@') + 1)), clickFrame + kShrinkFrames - 1);
    EXPECT_FLOAT_EQ(InnerScale(panel), 0.0f);
    engine::Destroy(panel->gameObject());
    Frames(1);
  }
}

// A tap while the dialog is still growing must not let the grow win over the shrink.
TEST_F(ConfirmationPanelTest, AnswerDuringTheGrowShrinksAwayAndStaysAway) {
  ConfirmationPanel* panel = Open();
  panel->Confirm("areYouSureLoseProgress", listener);
  Frames(3);
  panel->noButton->Press();
  Frames(kGrowFrames);
  EXPECT_FLOAT_EQ(InnerScale(panel), 0.0f);
  EXPECT_EQ(listener->answers.size(), 1u);
}

TEST_F(ConfirmationPanelTest, OnlyTheFirstAnswerCounts) {
  ConfirmationPanel* panel = Open();
  int successes = 0, failures = 0;
  panel->Confirm(
      "buyThisItem", [&] { ++successes; }, [&] { ++failures; });
  Frames(2);
  panel->yesButton->Press();
  panel->yesButton->Press();
  Frames(2);
  panel->noButton->Press();
  Frames(kShrinkFrames + 2);
  EXPECT_EQ(successes, 1);
  EXPECT_EQ(failures, 0);

  ConfirmationPanel* second = Open();
  second->Confirm("areYouSureLoseProgress", listener);
  Frames(2);
  second->noButton->Press();
  second->yesButton->Press();
  Frames(kShrinkFrames + 2);
  EXPECT_EQ(listener->answers.size(), 1u);
  EXPECT_EQ(listener->answers[0].rfind("fail", 0), 0u);
}

// A dialog asked again after an answer appears afresh and takes a new answer.
TEST_F(ConfirmationPanelTest, AskedAgainItAppearsAfreshAndAnswersAgain) {
  ConfirmationPanel* panel = Open();
  panel->Confirm("areYouSureLoseProgress", listener);
  Frames(2);
  panel->yesButton->Press();
  Frames(kShrinkFrames + 2);
  ASSERT_FLOAT_EQ(InnerScale(panel), 0.0f);
  panel->Confirm("areYouSureSavedData2", listener);
  EXPECT_FALSE(panel->Answered());
  Frames(kGrowFrames);
  EXPECT_FLOAT_EQ(InnerScale(panel), 1.0f);
  panel->noButton->Press();
  Frames(kShrinkFrames + 2);
  ASSERT_EQ(listener->answers.size(), 2u);
  EXPECT_EQ(listener->answers[0].rfind("success", 0), 0u);
  EXPECT_EQ(listener->answers[1].rfind("fail", 0), 0u);
}

// The action form runs the caller's action at the moment of the click, not after the shrink,
// and tells no confirmable (an earlier Confirm's confirmable is forgotten).
TEST_F(ConfirmationPanelTest, ActionsRunAtTheClick) {
  for (bool yes : {true, false}) {
    SCOPED_TRACE(yes ? "yes" : "no");
    listener->answers.clear();
    ConfirmationPanel* panel = Open();
    panel->Confirm("areYouSureLoseProgress", listener);
    std::vector<std::string> calls;
    panel->Confirm(
        "buyThisItem", [&] { calls.push_back("success@" + AnswerLog::Frame()); },
        [&] { calls.push_back("fail@" + AnswerLog::Frame()); }, nullptr);
    EXPECT_EQ(panel->textField->text(), "Buy this?");
    Frames(kGrowFrames);
    InputInjector::Tap(Centre(yes ? panel->yesButton : panel->noButton));
    Frames(2);
    const std::string now = AnswerLog::Frame();
    EXPECT_EQ(calls, std::vector<std::string>{(yes ? "success@" : "fail@") + now});
    Frames(kShrinkFrames + 2);
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_TRUE(listener->answers.empty());
    EXPECT_FLOAT_EQ(InnerScale(panel), 0.0f);
    engine::Destroy(panel->gameObject());
    Frames(1);
  }
}

// Tall pictures fit 250 units of height, wide ones 330 of width, measured at the picture's
// natural size (texture pixels at 100 per unit).
TEST_F(ConfirmationPanelTest, PictureIsFittedToItsBox) {
  struct Case {
    int width, height;
    float pixelsPerUnit;
    float scale;
  };
  const Case cases[] = {
      {500, 250, 100, 0.66f},   // wide: 330 / 500
      {200, 400, 100, 0.625f},  // tall: 250 / 400
      {100, 100, 100, 2.5f},    // small pictures grow to fit
      {660, 500, 100, 0.5f},    // the boundary ratio 1.32 fits both ways
      {250, 125, 50, 0.66f},    // natural size 500 x 250
  };
  ConfirmationPanel* panel = Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    auto picture = Picture(c.width, c.height, c.pixelsPerUnit);
    panel->Confirm("buyThisItem", listener, picture.get());
    engine::Image* holder = panel->imageHolder;
    EXPECT_TRUE(holder->gameObject()->activeSelf());
    EXPECT_EQ(holder->sprite(), picture.get());
    EXPECT_FLOAT_EQ(holder->transform()->localScale().x, c.scale);
    EXPECT_FLOAT_EQ(holder->transform()->localScale().y, c.scale);
    const glm::vec2 shown = holder->rectTransform()->size() * c.scale;
    EXPECT_NEAR(std::max(shown.x / ConfirmationPanel::kPictureWidth,
                         shown.y / ConfirmationPanel::kPictureHeight),
                1.0f, 1e-5f);
  }
  // A later question without a picture hides the holder again.
  panel->Confirm("areYouSureLoseProgress", listener);
  EXPECT_FALSE(panel->imageHolder->gameObject()->activeSelf());
  EXPECT_EQ(panel->imageHolder->sprite(), nullptr);
}

// A picture whose file is missing leaves the holder hidden; the dialog still asks and answers.
TEST_F(ConfirmationPanelTest, UnusablePictureIsLeftOut) {
  auto missing = std::make_unique<engine::Sprite>();
  missing->texturePath = "art/none-such.png";
  ConfirmationPanel* panel = Open();
  panel->Confirm("buyThisItem", listener, missing.get());
  EXPECT_FALSE(panel->imageHolder->gameObject()->activeSelf());
  EXPECT_EQ(panel->imageHolder->sprite(), nullptr);
  Frames(2);
  panel->yesButton->Press();
  Frames(kShrinkFrames + 2);
  EXPECT_EQ(listener->answers.size(), 1u);
  // Sizes no picture can have fit nothing.
  for (glm::vec2 size :
       {glm::vec2(0, 100), glm::vec2(100, -1), glm::vec2(INFINITY, 100), glm::vec2(NAN, 100)})
    EXPECT_EQ(ConfirmationPanel::PictureScale(size.x, size.y), 0.0f);
}

// The asker may be gone before the shrink ends (its screen closed): it hears nothing.
TEST_F(ConfirmationPanelTest, AGoneConfirmableHearsNothing) {
  ConfirmationPanel* panel = Open();
  panel->Confirm("areYouSureLoseProgress", listener);
  Frames(2);
  panel->yesButton->Press();
  engine::Destroy(listener->gameObject());
  Frames(kShrinkFrames + 2);  // a call on the destroyed listener would be a use after free
  EXPECT_FLOAT_EQ(InnerScale(panel), 0.0f);
}

// A dialog whose parts are missing (a damaged template) still answers, at once.
TEST_F(ConfirmationPanelTest, PanelWithoutPartsStillAnswers) {
  auto* bare = engine::GameObject::Create("Bare", canvas)->AddComponent<ConfirmationPanel>();
  auto picture = Picture(100, 100);
  bare->Confirm("areYouSureLoseProgress", listener, picture.get());
  Frames(2);
  bare->Fail();
  EXPECT_EQ(listener->answers.size(), 1u);
  EXPECT_TRUE(errors.empty());
}

}  // namespace
