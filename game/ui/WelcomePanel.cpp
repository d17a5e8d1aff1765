/*
 * Presents a coin reward and reports back when it is gone. Show stores the callback and slides the
 * panel in; HandleYes books and saves the coins, then calls Hide, whose slide-out ends in Finish.
 * Finish deactivates the object and runs the callback. isShowing is true from Show until Hide
 * begins, which keeps one showing from paying twice.
 */
#include "game/ui/WelcomePanel.h"

#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/DataManager.h"
#include "game/core/PlayerData.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(WelcomePanel);

void WelcomePanel::Visit(engine::FieldVisitor& v) {
  Field(v, "playerData", playerData);
  Field(v, "panel", panel);
  Field(v, "backdrop", backdrop);
  Field(v, "rewardCoinsText", rewardCoinsText);
  Field(v, "rewardSize", rewardSize);
  Field(v, "yesBtn", yesBtn);
  Field(v, "hiddenPoint", hiddenPoint);
  Field(v, "seenPoint", seenPoint);
  Field(v, "prompt", prompt);
  Field(v, "promptImage", promptImage);
}

void WelcomePanel::Show(std::function<void()> onHidden) {
  callback = std::move(onHidden);
  // Show may run many times on the same panel, but the handler is added only once.
  if (yesBtn && !listening) {
    yesBtn->onClick.Add(this, &WelcomePanel::HandleYes);
    listening = true;
  }
  if (rewardCoinsText) rewardCoinsText->SetText("+" + std::to_string(rewardSize));
  // The Arabic prompt is a picture: the text renderer's joining is not trusted for it.
  const bool arabic = playerData && playerData->SelectedLanguage() == "ar";
  if (prompt) prompt->gameObject()->SetActive(!arabic);
  if (promptImage) promptImage->gameObject()->SetActive(arabic);
  gameObject()->SetActive(true);
  if (backdrop) {
    backdrop->color.a = 0.0f;
    engine::Tweens::Fade(backdrop, kBackdropAlpha, kFadeSeconds).SetUnscaled();
  }
  // A repeated Show while visible replaces the callback and refreshes the text, but does not
  // restart the slide.
  if (!isShowing && panel) {
    panel->SetAnchoredPosition(hiddenPoint);
    engine::Tweens::AnchorPos(panel, seenPoint, kSlideInSeconds)
        .SetEase(engine::Ease::OutCubic)
        .SetUnscaled();
  }
  isShowing = true;
}

void WelcomePanel::HandleYes() {
  if (!isShowing) return;  // a second tap while sliding out books nothing more
  if (playerData) playerData->SetNumCoins(playerData->NumCoins() + rewardSize);
  // Saved after the coins are added, so the stored progress includes the reward.
  if (DataManager* data = DataManager::Instance()) data->Save();
  Hide();
}

void WelcomePanel::Hide() {
  if (backdrop) engine::Tweens::Fade(backdrop, 0.0f, kFadeSeconds).SetUnscaled();
  // With nothing to slide out, the end is reached at once, so the callback still runs.
  if (!isShowing || !panel) {
    Finish();
    return;
  }
  isShowing = false;
  // Stops a slide-in that is still running; otherwise both tweens would set the position.
  engine::Tweens::Kill(panel);
  engine::Tweens::AnchorPos(panel, hiddenPoint, kSlideOutSeconds)
      .SetEase(engine::Ease::InCubic)
      .SetUnscaled()
      .OnComplete([this] { Finish(); });
}

void WelcomePanel::Finish() {
  isShowing = false;
  gameObject()->SetActive(false);
  // The member is emptied before the call, so a second Finish runs nothing and a callback that
  // calls Show can store a new one.
  if (auto done = std::exchange(callback, nullptr)) done();
}

}  // namespace zk
