#pragma once

#include <string>

#include "engine/anim/SkeletonData.h"

namespace anim_test {

// A two-part character: "in" (0.5 s, event "whoosh" at 0.2), "idle" (1 s loop, "step" at 0 and
// 0.5), "wave" (0.4 s), keyed on the body's y and the arm's rotation.
inline void Fill(engine::SkeletonData& d) {
  using D = engine::SkeletonData;
  d.size = {100, 200};
  D::Part body;
  body.name = "body";
  body.size = {60, 100};
  D::Part arm;
  arm.name = "arm";
  arm.parent = "body";
  arm.position = {30, 20};
  arm.shape = "ellipse";
  d.parts = {body, arm};
  D::Skin base;
  base.name = "default";
  D::Skin red;
  red.name = "red";
  D::SkinPart sp;
  sp.part = "body";
  sp.color = engine::Color(1, 0, 0, 1);
  red.parts = {sp};
  d.skins = {base, red};
  auto anim = [](std::string name, float duration, std::vector<D::EventKey> events,
                 std::vector<glm::vec2> bodyY) {
    D::Animation a;
    a.name = std::move(name);
    a.duration = duration;
    a.events = std::move(events);
    D::Timeline t;
    t.part = "body";
    t.property = "y";
    t.keys = std::move(bodyY);
    a.timelines = {t};
    return a;
  };
  d.animations = {
      anim("in", 0.5f, {{"whoosh", 0.2f}}, {{0, -100}, {0.5f, 0}}),
      anim("idle", 1.0f, {{"step", 0.0f}, {"step", 0.5f}}, {{0, 0}, {0.5f, 10}, {1, 0}}),
      anim("wave", 0.4f, {}, {{0, 40}, {0.4f, 40}}),
  };
  d.OnLoaded();
}

}  // namespace anim_test
