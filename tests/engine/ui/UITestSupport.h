/*
 * Sets up small UI scenes for tests: a component that logs the pointer callbacks it gets, and a
 * fixture that builds a canvas and square images on it. A test makes the canvas first, passes its
 * transform as the parent of the images, then reads the log to check which callbacks came and in
 * what order.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/EngineFixture.h"

namespace ui_test {

// Records every pointer event it receives, in order.
class Recorder : public engine::Component,
                 public engine::IPointerEnterHandler,
                 public engine::IPointerExitHandler,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler,
                 public engine::IPointerClickHandler,
                 public engine::IBeginDragHandler,
                 public engine::IDragHandler,
                 public engine::IEndDragHandler,
                 public engine::IDropHandler {
 public:
  std::vector<std::string> log;
  void OnPointerEnter(engine::PointerEventData&) override { log.push_back("enter"); }
  void OnPointerExit(engine::PointerEventData&) override { log.push_back("exit"); }
  void OnPointerDown(engine::PointerEventData&) override { log.push_back("down"); }
  void OnPointerUp(engine::PointerEventData&) override { log.push_back("up"); }
  void OnPointerClick(engine::PointerEventData&) override { log.push_back("click"); }
  void OnBeginDrag(engine::PointerEventData&) override { log.push_back("begin"); }
  void OnDrag(engine::PointerEventData& e) override {
    log.push_back("drag");
    lastDelta = e.delta;
  }
  void OnEndDrag(engine::PointerEventData&) override { log.push_back("end"); }
  void OnDrop(engine::PointerEventData&) override { log.push_back("drop"); }
  // The delta of the latest drag callback only; begin and end leave it as it was.
  glm::vec2 lastDelta{0.0f};
};

class UITest : public testing_support::EngineTest {
 protected:
  // An overlay canvas at one pixel per unit.
  engine::Canvas* MakeCanvas() {
    auto* go = engine::GameObject::Create("Canvas");
    auto* c = go->AddComponent<engine::Canvas>();
    // Called by hand so that the canvas has updated its root before the caller parents anything to
    // it, with no frame run in between.
    c->UpdateRoot();
    return c;
  }
  // An image centred at screen point `centre`, `size` pixels square.
  engine::Image* MakeImage(engine::Transform* parent, glm::vec2 centre, float size,
                           const char* name = "Image") {
    auto* go = engine::GameObject::Create(name, parent);
    auto* rt = engine::RectTransform::Ensure(go);
    // With both anchors on the parent's bottom-left corner, the position is an offset from that
    // corner and the size delta is the whole size. Under a nested parent `centre` is therefore
    // local: {20, 20} is the middle of a 40 px parent.
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 0});
    rt->SetAnchoredPosition(centre);
    rt->SetSizeDelta({size, size});
    return go->AddComponent<engine::Image>();
  }
};

}  // namespace ui_test
