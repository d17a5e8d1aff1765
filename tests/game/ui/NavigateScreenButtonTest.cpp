/*
 * Checks a button that changes scene, either at once or after asking in a dialog. A small canvas
 * with a menu and one button is built for each test, and the options are then set on the component
 * directly, or read from scene text in the last test. With confirmation on, a press creates the
 * dialog and hides the menu container if there is one. The answer comes back to the component
 * after the dialog has shrunk away, and either starts loading or brings the menu back.
 */
#include "game/ui/NavigateScreenButton.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/InputInjector.h"
#include "engine/serial/AssetDatabase.h"
#include "engine/serial/SceneFile.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/localisation/Localiser.h"
#include "game/scenes/SceneController.h"
#include "game/ui/ConfirmationPanel.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::InputInjector;
using zk::ConfirmationPanel;
using zk::NavigateScreenButton;
using zk::SceneController;

// Canvas > Menu > Button with a NavigateScreenButton, with the game's templates and scenes.
class NavigateScreenButtonTest : public testing_support::EngineTest {
 protected:
  // Set in the constructor so that both values are in place before the base SetUp runs. The frame
  // counts below follow from this frame time: 1 s is 20 frames and 0.2 s is 4, so changing one
  // means changing the others.
  NavigateScreenButtonTest() {
    assetsDir = ZK_ASSETS_DIR;
    frameTime = 0.05f;
  }
  // Frames the dialog's grow (1 s) and shrink (0.2 s) take.
  static constexpr int kGrowFrames = 20;
  static constexpr int kShrinkFrames = 4;
  void SetUp() override {
    EngineTest::SetUp();
    // One test compares the dialog's English wording, so the language can't be left to a default.
    zk::Localiser::Instance()->SetSelectedLanguage("en-gb");
    auto* canvasObject = engine::GameObject::Create("Canvas");
    canvas = canvasObject->AddComponent<engine::Canvas>();
    canvas->UpdateRoot();
    menu = engine::GameObject::Create("Menu", canvas->transform());
    auto* menuRect = engine::RectTransform::Ensure(menu);
    // Anchors at opposite corners with no extra size stretch the menu over the whole canvas.
    menuRect->SetAnchorMin({0, 0});
    menuRect->SetAnchorMax({1, 1});
    menuRect->SetSizeDelta({0, 0});
    auto* buttonObject = engine::GameObject::Create("HomeButton", menu->transform());
    auto* rt = engine::RectTransform::Ensure(buttonObject);
    // Anchored to the lower-left corner, so that one constant serves both as the button's position
    // and as the point to tap.
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 0});
    rt->SetAnchoredPosition(kButtonAt);
    rt->SetSizeDelta({100, 100});
    buttonObject->AddComponent<engine::Image>();
    button = buttonObject->AddComponent<engine::Button>();
    navigate = buttonObject->AddComponent<NavigateScreenButton>();
    navigate->sceneToLoad = zk::SceneName::Garage;
    navigate->confirmationTemplate = engine::AssetDatabase::GetTemplate("ConfirmationPanel");
  }

  static int OpenDialogs() {
    return static_cast<int>(engine::FindObjectsOfType<ConfirmationPanel>(true).size());
  }
  // Asks whether the controller exists before fetching it, so the check gives a plain false when
  // there is none.
  static bool Loading() {
    return SceneController::exists() && SceneController::Instance()->IsLoading();
  }
  static glm::vec2 Centre(engine::Component* c) {
    const auto corners = dynamic_cast<engine::RectTransform*>(c->transform())->GetWorldCorners();
    return glm::vec2(corners[0] + corners[2]) * 0.5f;
  }
  // Opens the dialog with a tap and lets it grow in.
  ConfirmationPanel* TapAndAsk() {
    InputInjector::Tap(kButtonAt);
    Frames(2);
    ConfirmationPanel* panel = navigate->confirmObject.get();
    if (panel) Frames(kGrowFrames);
    return panel;
  }

  static constexpr glm::vec2 kButtonAt{80, 640};
  engine::Canvas* canvas = nullptr;
  engine::GameObject* menu = nullptr;
  engine::Button* button = nullptr;
  NavigateScreenButton* navigate = nullptr;
};

TEST_F(NavigateScreenButtonTest, WithoutConfirmingATapLoadsAtOnce) {
  ASSERT_TRUE(errors.empty()) << errors.front();
  // Nobody assigned the canvas; the component found it by itself.
  EXPECT_EQ(navigate->canvas, canvas);
  EXPECT_TRUE(navigate->shouldShowLoadingScreen);
  InputInjector::Tap(kButtonAt);
  Frames(2);
  EXPECT_TRUE(Loading());
  EXPECT_EQ(OpenDialogs(), 0);
}

// Code that adds the button after this component still gets a working button.
TEST_F(NavigateScreenButtonTest, ButtonAddedAfterwardsStillNavigates) {
  auto* other = engine::GameObject::Create("Other", menu->transform());
  other->AddComponent<NavigateScreenButton>()->sceneToLoad = zk::SceneName::ModeSelect;
  auto* late = other->AddComponent<engine::Button>();
  // The component came first and had no button to attach to, so it gets a frame to pick up the
  // late one.
  Frames(1);
  late->Press();
  EXPECT_TRUE(Loading());
}

TEST_F(NavigateScreenButtonTest, AsksUnderTheContainersParentAndHidesTheContainer) {
  navigate->shouldConfirm = true;
  navigate->uiContainer = menu;
  ConfirmationPanel* panel = TapAndAsk();
  ASSERT_NE(panel, nullptr);
  // The dialog can't go inside the container, since hiding the container would hide the dialog
  // with it.
  EXPECT_EQ(panel->transform()->parent(), canvas->transform());
  EXPECT_EQ(panel->textField->text(), "Leave now? Your progress will be lost!");
  EXPECT_FALSE(panel->imageHolder->gameObject()->activeSelf());
  // The dialog reports its answer through this interface, so it has to hold the component that
  // opened it.
  EXPECT_EQ(panel->confirmable, static_cast<zk::IConfirmable*>(navigate));
  EXPECT_FALSE(menu->activeSelf());
  EXPECT_FALSE(Loading());
}

// Yes: the dialog goes and the scene change starts. No: the dialog goes and the menu returns.
TEST_F(NavigateScreenButtonTest, AnswersCloseTheDialogAndLoadOrReturn) {
  struct Case {
    bool yes;
    bool loads;
  };
  engine::Ref<engine::GameObject> menuRef(menu);
  // No comes first because the menu survives it; after yes the scene may be gone, and no further
  // case could run.
  for (const Case& c : {Case{false, false}, Case{true, true}}) {
    SCOPED_TRACE(c.yes ? "yes" : "no");
    navigate->shouldConfirm = true;
    navigate->uiContainer = menu;
    ConfirmationPanel* panel = TapAndAsk();
    ASSERT_NE(panel, nullptr);
    // A handle that turns false once the dialog is destroyed, so it can be tested after the raw
    // pointer has become useless.
    engine::Ref<ConfirmationPanel> dialog = panel;
    InputInjector::Tap(Centre(c.yes ? panel->yesButton : panel->noButton));
    Frames(2);
    // The change starts once the dialog has shrunk away (0.2 s), and may be over soon after.
    int loadingFrom = -1;
    // Steps a single frame at a time and notes the first one that is loading; -1 means it never
    // started within the eight frames allowed.
    for (int frame = 1; frame <= kShrinkFrames + 4 && loadingFrom < 0; ++frame) {
      Frames(1);
      if (Loading()) loadingFrom = frame;
    }
    // Two frames have already run since the tap, so the third pass here is the fifth frame after
    // it.
    EXPECT_EQ(loadingFrom, c.loads ? kShrinkFrames - 1 : -1);
    EXPECT_FALSE(dialog);
    EXPECT_EQ(OpenDialogs(), 0);
    // Leaving may already have unloaded the menu's scene: read the menu through a weak handle.
    if (c.loads) {
      EXPECT_TRUE(!menuRef || !menuRef->activeSelf());
    } else {
      ASSERT_TRUE(menuRef);
      EXPECT_TRUE(menuRef->activeSelf());
    }
  }
}

TEST_F(NavigateScreenButtonTest, WithoutAContainerTheDialogGoesUnderTheCanvasAndHidesNothing) {
  navigate->shouldConfirm = true;
  ConfirmationPanel* panel = TapAndAsk();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->transform()->parent(), canvas->transform());
  EXPECT_TRUE(menu->activeSelf());
  EXPECT_TRUE(button->gameObject()->activeSelf());
  // The dialog covers the button; a tap there opens no second dialog, nor does a press from
  // code while the first is open.
  InputInjector::Tap(kButtonAt);
  Frames(2);
  // A press from code doesn't depend on what covers the button, so here the component itself has
  // to refuse while its dialog is open.
  button->Press();
  EXPECT_EQ(OpenDialogs(), 1);
  panel->noButton->Press();
  Frames(kShrinkFrames + 2);
  EXPECT_EQ(OpenDialogs(), 0);
  EXPECT_TRUE(menu->activeSelf());
  EXPECT_FALSE(Loading());
}

// Without a dialog template (or with one that is no dialog) the button stays where it is: it
// neither leaves unasked nor hides the menu.
TEST_F(NavigateScreenButtonTest, MissingOrWrongTemplateChangesNothing) {
  navigate->shouldConfirm = true;
  navigate->uiContainer = menu;
  // Covers no template at all and a template that holds no confirmation dialog. The cast gives
  // both list entries the same type.
  for (engine::Template* t : {static_cast<engine::Template*>(nullptr),
                              engine::AssetDatabase::GetTemplate("MotionDemo")}) {
    navigate->confirmationTemplate = t;
    button->Press();
    Frames(3);
    // The wrong template must leave nothing behind: no dialog is remembered, none exists, and the
    // menu was never hidden.
    EXPECT_EQ(navigate->confirmObject, nullptr);
    EXPECT_EQ(OpenDialogs(), 0);
    EXPECT_TRUE(menu->activeSelf());
    EXPECT_FALSE(Loading());
  }
}

TEST_F(NavigateScreenButtonTest, SceneFilesSetTheFieldsByName) {
  engine::Scene* scene = engine::SceneManager::CreateScene("Fields");
  // The number given for uiContainer refers to the id of the Menu object, while the scene and the
  // template are given by name.
  const auto problems = engine::BuildSceneFromText(*scene, R"({"objects": [
    {"name": "Canvas", "transform": {"type": "RectTransform"},
     "components": [{"type": "Canvas"}],
     "children": [
       {"name": "Menu", "id": 1, "children": [
         {"name": "Levels", "components": [{"type": "Image"}, {"type": "Button"},
          {"type": "NavigateScreenButton", "sceneToLoad": "WorldSelect",
           "shouldShowLoadingScreen": false, "shouldConfirm": true, "uiContainer": 1,
           "confirmationTemplate": "ConfirmationPanel"}]}]}]}]})",
                                                   "fields.json");
  // Stops here with the first problem's text, as the lookups below make sense only for a scene
  // that was built without errors.
  ASSERT_TRUE(problems.empty()) << problems.front().ToString();
  engine::GameObject* levelsObject = engine::GameObject::Find("Levels");
  ASSERT_NE(levelsObject, nullptr);
  auto* levels = levelsObject->GetComponent<NavigateScreenButton>();
  ASSERT_NE(levels, nullptr);
  EXPECT_EQ(levels->sceneToLoad, zk::SceneName::WorldSelect);
  EXPECT_FALSE(levels->shouldShowLoadingScreen);
  EXPECT_TRUE(levels->shouldConfirm);
  EXPECT_EQ(levels->uiContainer->name(), "Menu");
  EXPECT_EQ(levels->confirmationTemplate, engine::AssetDatabase::GetTemplate("ConfirmationPanel"));
  // The text has no entry for the canvas, so it must have been found among the button's parents.
  ASSERT_NE(levels->canvas, nullptr);
  EXPECT_EQ(levels->canvas->gameObject()->name(), "Canvas");
}

}  // namespace
