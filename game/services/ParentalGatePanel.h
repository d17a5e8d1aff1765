#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {
class Button;
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

namespace zk {

// The grown-up check before anything leaves the game: a sum of two numbers to type on a keypad
// (template ParentalGatePanel). A child tapping at random rarely hits the two-digit answer, and a
// wrong answer brings a new sum. Passing runs the waiting action once; the cross drops it.
class ParentalGatePanel : public engine::Component {
 public:
  ENGINE_TYPE_NAME(ParentalGatePanel)
  void Visit(engine::FieldVisitor& v) override;

  engine::RectTransform* panel = nullptr;
  engine::Text* sumText = nullptr;
  engine::Text* answerText = nullptr;
  engine::GameObject* keyTemplate = nullptr;  // a button copied once per digit
  engine::GameObject* keyRow = nullptr;
  engine::Button* okButton = nullptr;
  engine::Button* closeButton = nullptr;
  float keySpacing = 112.0f;

  // Shows the gate over everything; `onPassed` runs only when the answer is right. One gate at a
  // time: asking again replaces the waiting action.
  static ParentalGatePanel* Ask(std::function<void()> onPassed);
  static ParentalGatePanel* Current();

  void PressDigit(int digit);
  void Erase();
  void Confirm();
  void Close();

  int Answer() const { return first + second; }
  const std::string& Typed() const { return typed; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void NewSum();
  void ShowTyped();
  std::function<void()> onPassed;
  int first = 0;
  int second = 0;
  std::string typed;
};

}  // namespace zk
