/*
 * Builds the carousel's team panels and keeps the play button, the panels' own buttons and the
 * poses in step with its movement. Start creates the panels and makes this scene the carousel's
 * controller, after which the carousel callbacks drive the rest. The play button and a panel's own
 * button both end in that panel's OnClick, which also marks the scene as chosen.
 */
#include "game/workshop/TeamSelectScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/serial/SceneFile.h"
#include "engine/serial/Template.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "game/catalogue/MakeData.h"
#include "game/ui/Carousel.h"
#include "game/workshop/TeamSelectPanel.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(TeamSelectScene);

void TeamSelectScene::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "MakeData", MakeData);
  engine::Field(v, "carousel", carousel);
  engine::Field(v, "teamSelectPanelTemplate", teamSelectPanelTemplate);
  engine::Field(v, "delayAnimLeft", delayAnimLeft);
  engine::Field(v, "delayAnimRight", delayAnimRight);
  engine::Field(v, "playButton", playButton);
}

void TeamSelectScene::Start() {
  if (!carousel || MakeData == nullptr || teamSelectPanelTemplate == nullptr) return;
  std::vector<engine::GameObject*> items;
  for (TeamMenuData* data : MakeData->TeamsMenuData()) {
    engine::GameObject* go = engine::Instantiate(teamSelectPanelTemplate, carousel->transform());
    if (go == nullptr) continue;
    auto* panel = go->GetComponent<TeamSelectPanel>();
    if (panel == nullptr) {
      // An instance without a panel is removed, so panels and items gain their entries in pairs
      // and keep the same order.
      engine::Destroy(go);
      continue;
    }
    panel->Setup(data, this);
    panels.emplace_back(panel);
    items.push_back(go);
  }
  // Set before Setup, so that a callback made while the items are being placed would already find
  // this scene.
  carousel->SetController(this);
  carousel->Setup(items);
  if (playButton) {
    // Hidden at first; OnMoveEnd is what makes the button appear.
    playButton->transform()->SetLocalScale(glm::vec3(0.0f));
    playButton->onClick.Add(this, &TeamSelectScene::ChooseCentred);
  }
}

std::vector<TeamSelectPanel*> TeamSelectScene::Panels() const {
  std::vector<TeamSelectPanel*> out;
  // Panels destroyed since Start are left out, so the result can be shorter than the stored list.
  for (const auto& p : panels)
    if (p) out.push_back(p.get());
  return out;
}

TeamSelectPanel* TeamSelectScene::CentredPanel() const {
  if (!carousel) return nullptr;
  engine::GameObject* item = carousel->CurrentItem();
  return item != nullptr ? item->GetComponent<TeamSelectPanel>() : nullptr;
}

void TeamSelectScene::ChooseCentred() {
  if (TeamSelectPanel* panel = CentredPanel()) panel->OnClick();
}

void TeamSelectScene::SetPanelsRespond(bool responds) {
  for (const auto& p : panels)
    if (p) p->SetButtonResponds(responds);
}

void TeamSelectScene::OnMoveStart(int, int) {
  // Without this, a move begun within 0.5 s of the last one's end would have its panel buttons
  // switched back on midway by the old timer.
  respondTween.Kill();
  playTween.Kill();
  if (playButton)
    playTween = engine::Tweens::Scale(playButton->transform(), 0.0f, kPlayHiddenSeconds)
                    .SetUnscaled()
                    .SetTarget(gameObject());
  SetPanelsRespond(false);
}

void TeamSelectScene::OnMoveEnd(int) {
  playTween.Kill();
  if (playButton) {
    // The scale jumps to 0.24 first, so the elastic growth covers just the last 0.06 up to 0.3.
    playButton->transform()->SetLocalScale(glm::vec3(kPlayScaleFrom));
    playTween = engine::Tweens::Scale(playButton->transform(), kPlayScale, kPlayGrowSeconds)
                    .SetEase(engine::Ease::OutElastic)
                    .SetUnscaled()
                    .SetTarget(gameObject());
  }
  respondTween.Kill();
  engine::Ref<TeamSelectScene> self(this);
  respondTween = engine::Tweens::DelayedCall(
      kPanelsRespondAfter,
      [self] {
        if (self) self->SetPanelsRespond(true);
      },
      true, gameObject());
}

void TeamSelectScene::OnCarouselIndexChange(int, engine::GameObject* item) {
  TeamSelectPanel* panel = item != nullptr ? item->GetComponent<TeamSelectPanel>() : nullptr;
  // A repeated report of the same panel is ignored, so its pose doesn't start over.
  if (panel == nullptr || panel == posed.get()) return;
  posed = panel;
  panel->Pose(delayAnimLeft, delayAnimRight);
}

void TeamSelectScene::OnDestroy() {
  playTween.Kill();
  respondTween.Kill();
  if (playButton) playButton->onClick.Remove(this, &TeamSelectScene::ChooseCentred);
}

}  // namespace zk
