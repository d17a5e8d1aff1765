/*
 * Asks for the sum of two random numbers before running a waiting action. Ask creates the gate
 * from its template and records it in the Open() slot, and Awake builds the keypad. Keys add to
 * `typed`, which Confirm compares with Answer(). A right answer, Close and OnDestroy each empty
 * the slot if it still holds this gate.
 */
#include "game/services/ParentalGatePanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/serial/AssetDatabase.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/serial/SceneFile.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/services/ParentalGateKey.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(ParentalGatePanel);
ENGINE_REGISTER_COMPONENT(ParentalGateKey);

namespace {
engine::Ref<ParentalGatePanel>& Open() {
  static engine::Ref<ParentalGatePanel> open;
  return open;
}
}  // namespace

void ParentalGateKey::Press() {
  if (gate) gate->PressDigit(digit);
}

void ParentalGatePanel::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "panel", panel);
  engine::Field(v, "sumText", sumText);
  engine::Field(v, "answerText", answerText);
  engine::Field(v, "keyTemplate", keyTemplate);
  engine::Field(v, "keyRow", keyRow);
  engine::Field(v, "okButton", okButton);
  engine::Field(v, "closeButton", closeButton);
  engine::Field(v, "keySpacing", keySpacing);
}

ParentalGatePanel* ParentalGatePanel::Current() {
  return Open().get();
}

ParentalGatePanel* ParentalGatePanel::Ask(std::function<void()> passed) {
  if (ParentalGatePanel* open = Current()) {
    // The earlier action is dropped without running; the sum and the digits typed so far stay.
    open->onPassed = std::move(passed);
    return open;
  }
  engine::Template* tmpl = engine::AssetDatabase::GetTemplate("ParentalGatePanel");
  engine::GameObject* go = tmpl ? engine::Instantiate(tmpl, nullptr) : nullptr;
  ParentalGatePanel* gate = go ? go->GetComponent<ParentalGatePanel>() : nullptr;
  if (!gate) {
    // Without the component the copy is tracked by nobody, so it is removed rather than left in
    // the scene.
    if (go) engine::Destroy(go);
    return nullptr;  // without the gate nothing opens
  }
  gate->onPassed = std::move(passed);
  Open() = engine::Ref<ParentalGatePanel>(gate);
  return gate;
}

void ParentalGatePanel::Awake() {
  if (keyTemplate && keyRow) {
    // Hidden so that the template does not show as an eleventh key; each copy is switched on
    // separately.
    keyTemplate->SetActive(false);
    // Two rows of five: 1-5 above, 6-9 and 0 below, as on a phone's number pad.
    for (int i = 0; i < 10; ++i) {
      // Counts 0 to 8 give the digits 1 to 9, and 9 gives 10 % 10 = 0, which puts zero last.
      const int digit = (i + 1) % 10;
      engine::GameObject* key = engine::Instantiate(keyTemplate, keyRow->transform());
      key->SetName("Key" + std::to_string(digit));
      key->SetActive(true);
      // Columns run from -2 to 2 around the centre. At the default spacing of 112, i = 7 (digit 8)
      // lands at x = 0, y = -56.
      if (auto* rt = dynamic_cast<engine::RectTransform*>(key->transform()))
        rt->SetAnchoredPosition(
            {((i % 5) - 2) * keySpacing, i < 5 ? keySpacing * 0.5f : -keySpacing * 0.5f});
      if (engine::Text* label = key->GetComponentInChildren<engine::Text>())
        label->SetText(std::to_string(digit));
      auto* k = key->AddComponent<ParentalGateKey>();
      k->digit = digit;
      k->gate = this;
      if (auto* button = key->GetComponent<engine::Button>())
        button->onClick.Add(k, &ParentalGateKey::Press);
    }
  }
  if (okButton) okButton->onClick.Add(this, &ParentalGatePanel::Confirm);
  if (closeButton) closeButton->onClick.Add(this, &ParentalGatePanel::Close);
  NewSum();
  if (panel) {
    panel->SetLocalScale(glm::vec3(0.8f));
    engine::Tweens::Scale(panel, glm::vec3(1.0f), 1.2f)
        .SetEase(engine::Ease::OutElastic)
        .SetUnscaled();
  }
}

void ParentalGatePanel::OnDestroy() {
  if (Open().get() == this) Open() = {};
}

void ParentalGatePanel::NewSum() {
  // Two-digit answers only, so one or two random taps never pass.
  first = engine::Random::Range(4, 10);
  // The smallest sum is 4 + 6 = 10, and even two tens would give only 20, so two typed digits are
  // always enough.
  second = engine::Random::Range(6, 10);
  typed.clear();
  if (sumText) sumText->SetText(std::to_string(first) + " + " + std::to_string(second) + " = ?");
  ShowTyped();
}

void ParentalGatePanel::ShowTyped() {
  if (answerText) answerText->SetText(typed.empty() ? "_ _" : typed);
}

void ParentalGatePanel::PressDigit(int digit) {
  // Further digits are ignored once two are in, until Erase or a new sum clears them.
  if (digit < 0 || digit > 9 || typed.size() >= 2) return;
  typed += static_cast<char>('0' + digit);
  ShowTyped();
}

void ParentalGatePanel::Erase() {
  typed.clear();
  ShowTyped();
}

void ParentalGatePanel::Confirm() {
  // std::stoi throws on an empty string, so OK with nothing typed leaves the sum as it is.
  if (typed.empty()) return;
  if (std::stoi(typed) != Answer()) {
    NewSum();
    if (panel) engine::Tweens::ShakeAnchorPos(panel, 0.5f, {30.0f, 0.0f}, 10, 0.0f).SetUnscaled();
    return;
  }
  // Moved out first because the gate is about to go. The action runs last, with the slot already
  // empty, so if it calls Ask itself it gets a new gate instead of this one.
  std::function<void()> passed = std::move(onPassed);
  onPassed = {};
  engine::Destroy(gameObject());
  if (Open().get() == this) Open() = {};
  if (passed) passed();
}

void ParentalGatePanel::Close() {
  onPassed = {};
  engine::Destroy(gameObject());
  if (Open().get() == this) Open() = {};
}

}  // namespace zk
