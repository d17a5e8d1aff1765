/*
 * Keeps a queue in which an entry is the list of events for one coming frame, possibly empty. The
 * scripting calls append entries and TakeFrame removes the front one, so the script plays in call
 * order.
 */
#include "engine/input/InputInjector.h"

#include <unordered_map>

namespace engine {

bool InputInjector::useMouse = false;

namespace {
struct Script {
  std::deque<std::vector<InputEvent>> frames;
  std::unordered_map<int, glm::vec2> last;  // last position per pointer
};
Script& S() {
  static Script s;
  return s;
}
}  // namespace

void InputInjector::Queue(InputEvent e) {
  // The mode is read when the event is queued, so changing useMouse later leaves queued events as
  // they are.
  e.touch = !useMouse;
  if (useMouse) e.id = 0;
  S().frames.push_back({e});
}

void InputInjector::Press(glm::vec2 screen, int id) {
  S().last[id] = screen;
  Queue({InputEvent::Type::Down, true, id, screen});
}

void InputInjector::MoveTo(glm::vec2 screen, int id) {
  S().last[id] = screen;
  Queue({InputEvent::Type::Move, true, id, screen});
}

void InputInjector::Release(int id) {
  // Lifts at the last scripted position for this id, or at (0, 0) if it has none.
  Queue({InputEvent::Type::Up, true, id, S().last[id]});
}

void InputInjector::Drag(glm::vec2 from, glm::vec2 to, int frames, int id) {
  Press(from, id);
  const int n = frames < 1 ? 1 : frames;
  // From x 0 to 10 in 4 frames gives 2.5, 5, 7.5 and 10, ending exactly on the target.
  for (int i = 1; i <= n; ++i) MoveTo(from + (to - from) * (static_cast<float>(i) / n), id);
  Release(id);
}

void InputInjector::Tap(glm::vec2 screen, int id) {
  Press(screen, id);
  Release(id);
}

void InputInjector::Click(glm::vec2 screen) {
  // Both events share one entry and are mouse events whatever useMouse says.
  S().frames.push_back({InputEvent{InputEvent::Type::Down, false, 0, screen},
                        InputEvent{InputEvent::Type::Up, false, 0, screen}});
}

void InputInjector::Key(KeyCode key) {
  S().frames.push_back({InputEvent{InputEvent::Type::Key, false, static_cast<int>(key), {}}});
}

void InputInjector::Wait(int frames) {
  for (int i = 0; i < frames; ++i) S().frames.emplace_back();
}

bool InputInjector::idle() {
  return S().frames.empty();
}
int InputInjector::pendingFrames() {
  return static_cast<int>(S().frames.size());
}
void InputInjector::Clear() {
  S() = Script{};
}

std::vector<InputEvent> InputInjector::TakeFrame() {
  if (S().frames.empty()) return {};
  auto events = std::move(S().frames.front());
  S().frames.pop_front();
  return events;
}

}  // namespace engine
