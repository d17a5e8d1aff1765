/*
 * Keeps the enabled back-key buttons in one shared list, in order of enabling, and lets the last
 * live one answer a press of Escape.
 */
#include "game/ui/BackKeyButton.h"

#include <algorithm>
#include <vector>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(BackKeyButton);

namespace {
std::vector<BackKeyButton*>& Stack() {
  static std::vector<BackKeyButton*> s;
  return s;
}
int& PressedFrame() {
  static int frame = -1;
  return frame;
}
}  // namespace

BackKeyButton* BackKeyButton::Current() {
  auto& s = Stack();
  for (auto it = s.rbegin(); it != s.rend(); ++it)
    if (!(*it)->IsDestroyPending()) return *it;
  return nullptr;
}

void BackKeyButton::OnEnable() {
  auto& s = Stack();
  // Removing first keeps a button in the list once, and moves it to the top.
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
  s.push_back(this);
}

void BackKeyButton::OnDisable() {
  auto& s = Stack();
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
}

void BackKeyButton::Update() {
  if (!engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
  // One press, one button, however many listen this frame.
  if (PressedFrame() == engine::Time::frameCount() || Current() != this) return;
  // Stamped before Press, because the press may disable this button and leave another as Current
  // while Escape still reads as down this frame.
  PressedFrame() = engine::Time::frameCount();
  if (auto* button = GetComponent<engine::Button>(); button && button->IsInteractable())
    button->Press();
}

}  // namespace zk
