/*
 * Holds one process-wide State that game code polls and the frame loop writes. BeginFrame ages
 * that state by a frame, then Apply folds in events one at a time, so BeginFrame has to run before
 * a frame's events or it would wipe their press and release flags. Finger events update the touch
 * list, and the primary finger is replayed through Apply as mouse button 0. A release arriving in
 * the frame of its press is parked in a list that the next BeginFrame replays.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>

namespace engine {

namespace {
struct State {
  std::vector<Touch> touches;
  std::array<bool, 3> held{}, down{}, up{};
  std::array<bool, 1> keyDown{};
  // A release that came in the frame of its press, held back one frame so both phases are seen.
  std::vector<InputEvent> deferred;
  glm::vec2 mouse{0.0f};
  bool mouseSeen = false;
  // Finger that currently drives mouse button 0, or -1 when there is none.
  int primaryFinger = -1;
};
State& S() {
  static State s;
  return s;
}
bool ValidButton(int b) {
  return b >= 0 && b < 3;
}
}  // namespace

int Input::touchCount() {
  return static_cast<int>(S().touches.size());
}
Touch Input::GetTouch(int index) {
  if (index < 0 || index >= touchCount()) return {};
  return S().touches[static_cast<std::size_t>(index)];
}
// Refers to the live list, so its contents change with the next BeginFrame or Apply.
const std::vector<Touch>& Input::touches() {
  return S().touches;
}
bool Input::GetMouseButtonDown(int b) {
  return ValidButton(b) && S().down[b];
}
bool Input::GetMouseButton(int b) {
  return ValidButton(b) && S().held[b];
}
bool Input::GetMouseButtonUp(int b) {
  return ValidButton(b) && S().up[b];
}
glm::vec3 Input::mousePosition() {
  return {S().mouse, 0.0f};
}
bool Input::mousePresent() {
  return S().mouseSeen;
}
bool Input::GetKeyDown(KeyCode key) {
  // A negative key becomes a huge index here and fails the bounds test.
  const auto k = static_cast<std::size_t>(key);
  return k < S().keyDown.size() && S().keyDown[k];
}

void Input::BeginFrame() {
  State& s = S();
  std::erase_if(s.touches, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  for (Touch& t : s.touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {0, 0};
  }
  s.down.fill(false);
  s.up.fill(false);
  s.keyDown.fill(false);
  // The list is moved out first because Apply may defer again. With Down, Up, Down, Up in one
  // frame, this replay applies the first Up and the second Down, and the last Up waits for one
  // more frame.
  auto deferred = std::move(s.deferred);
  s.deferred.clear();
  for (auto& e : deferred) Apply(e);
}

void Input::Apply(const InputEvent& e) {
  State& s = S();
  if (e.type == InputEvent::Type::Key) {
    if (e.id >= 0 && static_cast<std::size_t>(e.id) < s.keyDown.size())
      s.keyDown[static_cast<std::size_t>(e.id)] = true;
    return;
  }
  if (!e.touch) {
    if (ValidButton(e.id) && e.type != InputEvent::Type::Move) {
      // As for a finger: a release in the frame of its press (and what follows it) waits a
      // frame, so that readers polling once a frame see the press before the release.
      const bool waiting = std::any_of(s.deferred.begin(), s.deferred.end(),
                                       [&](const auto& d) { return !d.touch && d.id == e.id; });
      if (waiting || (e.type != InputEvent::Type::Down && s.down[e.id])) {
        s.deferred.push_back(e);
        return;
      }
    }
    s.mouseSeen = true;
    s.mouse = e.position;
    // An id outside the three buttons still moves the pointer, then stops here.
    if (!ValidButton(e.id)) return;
    // A second Down while held, or an Up without a press, raises no flag.
    if (e.type == InputEvent::Type::Down && !s.held[e.id]) {
      s.held[e.id] = true;
      s.down[e.id] = true;
    } else if ((e.type == InputEvent::Type::Up || e.type == InputEvent::Type::Cancel) &&
               s.held[e.id]) {
      s.held[e.id] = false;
      s.up[e.id] = true;
    }
    return;
  }
  auto it = std::find_if(s.touches.begin(), s.touches.end(),
                         [&](const Touch& t) { return t.fingerId == e.id; });
  switch (e.type) {
    case InputEvent::Type::Down: {
      if (it != s.touches.end()) return;  // already down
      Touch t;
      t.fingerId = e.id;
      t.position = e.position;
      t.phase = TouchPhase::Began;
      s.touches.push_back(t);
      if (s.primaryFinger < 0) {
        s.primaryFinger = e.id;
        Apply({InputEvent::Type::Down, false, 0, e.position});
      }
      break;
    }
    case InputEvent::Type::Move:
      if (it == s.touches.end() || it->phase == TouchPhase::Ended ||
          it->phase == TouchPhase::Canceled)
        return;
      // Deltas add up within a frame: moves from x 10 to 12 to 15 report 5.
      it->deltaPosition += e.position - it->position;
      it->position = e.position;
      // Began outlasts moves in its first frame, so readers still see the press.
      if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
      if (e.id == s.primaryFinger) s.mouse = e.position;
      break;
    case InputEvent::Type::Up:
    case InputEvent::Type::Cancel:
      if (it == s.touches.end()) return;
      // By the replay, BeginFrame has turned Began into Stationary, so the same event gets past
      // this test.
      if (it->phase == TouchPhase::Began) {
        s.deferred.push_back(e);
        return;
      }
      it->deltaPosition += e.position - it->position;
      it->position = e.position;
      it->phase = e.type == InputEvent::Type::Up ? TouchPhase::Ended : TouchPhase::Canceled;
      // Another finger already down does not take over the mouse; the next finger to go down does.
      if (e.id == s.primaryFinger) {
        s.primaryFinger = -1;
        Apply({InputEvent::Type::Up, false, 0, e.position});
      }
      break;
    case InputEvent::Type::Key:
      break;
  }
}

void Input::Reset() {
  S() = State{};
}

}  // namespace engine
