/*
 * Checks the arithmetic of UI rectangles: from anchors, pivot and size to world corners, from
 * screen points back to local or world points, and from scene text to finished rectangles. The
 * layout tests set the properties directly and read the results without running frames. Later
 * expectations in a test build on earlier changes, such as a shift of the box, so the order of the
 * statements matters.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/serial/SceneFile.h"
#include "tests/engine/ui/UITestSupport.h"

namespace {

class RectTransformTest : public ui_test::UITest {};

TEST_F(RectTransformTest, AnchorsPivotAndSizeFollowTheParent) {
  auto* canvas = MakeCanvas();  // 1280 x 720 overlay
  auto* go = engine::GameObject::Create("Box", canvas->transform());
  auto* rt = engine::RectTransform::Ensure(go);
  // With both anchors on the same point the size delta is the size itself, and the anchored
  // position is the pivot's offset from that point.
  rt->SetAnchorMin({1, 0});
  rt->SetAnchorMax({1, 0});
  rt->SetPivot({1, 0});
  rt->SetSizeDelta({200, 100});
  rt->SetAnchoredPosition({-10, 20});
  // Bottom-right corner, 10 in and 20 up.
  const auto corners = rt->GetWorldCorners();
  // Corner 3 is the bottom right and corner 1 the top left: 1280 - 10 = 1270, then 1270 - 200 =
  // 1070 across and 20 + 100 = 120 up.
  EXPECT_NEAR(corners[3].x, 1270, 1e-3);
  EXPECT_NEAR(corners[3].y, 20, 1e-3);
  EXPECT_NEAR(corners[1].x, 1070, 1e-3);
  EXPECT_NEAR(corners[1].y, 120, 1e-3);
  // A stretched child takes the parent's size minus its size delta.
  auto* child = engine::RectTransform::Ensure(engine::GameObject::Create("Fill", go->transform()));
  child->SetAnchorMin({0, 0});
  child->SetAnchorMax({1, 1});
  child->SetSizeDelta({-20, -20});
  EXPECT_EQ(child->rect().width, 180);
  EXPECT_EQ(child->rect().height, 80);
  // Moving the transform directly keeps the anchored position in step (tweens do this).
  rt->SetLocalPosition(rt->localPosition() + glm::vec3(-5, 0, 0));
  EXPECT_EQ(rt->anchoredPosition(), glm::vec2(-15, 20));
  // The local point under a screen point.
  auto local = engine::RectTransform::ScreenPointToLocalPointInRectangle(*rt, {1165, 70}, nullptr);
  ASSERT_TRUE(local.has_value());
  // Local points are measured from the pivot, which the shift above moved to (1265, 20): 1165 -
  // 1265 = -100 and 70 - 20 = 50.
  EXPECT_NEAR(local->x, -100, 1e-3);
  EXPECT_NEAR(local->y, 50, 1e-3);
  // After the shift the box spans 1065 to 1265 across, so 1100 is inside and 1000 is not.
  EXPECT_TRUE(engine::RectTransform::RectangleContainsScreenPoint(*rt, {1100, 50}, nullptr));
  EXPECT_FALSE(engine::RectTransform::RectangleContainsScreenPoint(*rt, {1000, 50}, nullptr));
}

TEST_F(RectTransformTest, ScaleWithScreenSizeAndCameraCanvasesMapScreenPointsIntoTheWorld) {
  auto* canvas = MakeCanvas();
  canvas->uiScaleMode = engine::ScaleMode::ScaleWithScreenSize;
  canvas->referenceResolution = {640, 360};
  // The settings are plain fields, so the new scale is applied by this call; no frame runs here to
  // do it.
  canvas->UpdateRoot();
  EXPECT_NEAR(canvas->scaleFactor(), 2.0f, 1e-4);  // 1280 x 720 screen
  // The rectangle is measured in canvas units: 1280 / 2 = 640.
  EXPECT_NEAR(canvas->rectTransform()->rect().width, 640, 1e-3);

  auto* camGo = engine::GameObject::Create("Camera");
  camGo->transform()->SetPosition({3, 1, -10});
  auto* cam = camGo->AddComponent<engine::Camera>();
  cam->orthographicSize = 5;
  canvas->renderMode = engine::RenderMode::ScreenSpaceCamera;
  canvas->worldCamera = cam;
  canvas->UpdateRoot();
  // The canvas centre sits in front of the camera; its top edge at the top of the view.
  auto* rt = canvas->rectTransform();
  EXPECT_NEAR(rt->position().x, 3, 1e-4);
  EXPECT_NEAR(rt->position().y, 1, 1e-4);
  // The orthographic size is half the view height, so the top edge lies at 1 + 5 = 6.
  EXPECT_NEAR(rt->GetWorldCorners()[1].y, 6, 1e-3);
  auto w = engine::RectTransform::ScreenPointToWorldPointInRectangle(*rt, {1280, 720}, cam);
  ASSERT_TRUE(w.has_value());
  // Half the view width is the half height times the aspect ratio, about 8.89, added to the
  // camera's x of 3.
  EXPECT_NEAR(w->x, 3 + 5 * 1280.0f / 720.0f, 1e-3);
  EXPECT_NEAR(w->y, 6, 1e-3);
}

TEST_F(RectTransformTest, SceneFilesBuildRectanglesAndReportBadFields) {
  auto* scene = engine::SceneManager::CreateScene("UIFile");
  const char* text = R"({"objects": [
    {"name": "Canvas", "transform": {"type": "RectTransform"}, "components": [{"type": "Canvas"}],
     "children": [
       {"name": "Box", "transform": {"type": "RectTransform", "anchorMin": [0, 0],
        "anchorMax": [0, 0], "anchoredPosition": [50, 60], "sizeDelta": [10, 20]},
        "components": [{"type": "Image", "color": "#ff0000"}]},
       {"name": "Bad", "transform": {"type": "RectTransform", "sizeDelta": [1, 2, 3]},
        "components": [{"type": "Text", "alignment": "Sideways"}]}]}]})";
  const auto problems = engine::BuildSceneFromText(*scene, text, "ui.json");
  std::string all;
  for (auto& p : problems) all += p.ToString() + "\n";
  // One problem for the size delta with three numbers and one for the unknown alignment. The
  // joined messages are printed if the count differs.
  EXPECT_EQ(problems.size(), 2u) << all;
  auto* box = engine::GameObject::Find("Box");
  ASSERT_NE(box, nullptr);
  // The cast proves that the type named in the file replaced the plain transform.
  auto* rt = dynamic_cast<engine::RectTransform*>(box->transform());
  ASSERT_NE(rt, nullptr);
  EXPECT_EQ(rt->anchoredPosition(), glm::vec2(50, 60));
  EXPECT_NE(engine::GameObject::Find("Bad"), nullptr);  // built with what could be read
}

}  // namespace
