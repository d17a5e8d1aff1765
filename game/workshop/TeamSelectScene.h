#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/serial/TypeRegistry.h"
#include "engine/tween/Tween.h"
#include "game/ui/ICarouselable.h"

namespace engine {
class Button;
class Template;
}  // namespace engine

namespace zk {

class Carousel;
class MakeData;
class TeamSelectPanel;

// The team-selection screen: a carousel with one panel per team; the play button (or a tap on
// the centred panel) picks the team for the slot being made and goes on to the helmets.
class TeamSelectScene : public engine::Component, public ICarouselable {
 public:
  ENGINE_TYPE_NAME(TeamSelectScene)
  void Visit(engine::FieldVisitor& v) override;

  static constexpr float kPlayHiddenSeconds = 0.2f;
  static constexpr float kPlayGrowSeconds = 1.0f;
  static constexpr float kPlayScaleFrom = 0.24f;
  static constexpr float kPlayScale = 0.3f;
  static constexpr float kPanelsRespondAfter = 0.5f;

  zk::MakeData* MakeData = nullptr;
  engine::Ref<Carousel> carousel;
  engine::Template* teamSelectPanelTemplate = nullptr;
  float delayAnimLeft = 0.0f;
  float delayAnimRight = 0.5f;
  engine::Ref<engine::Button> playButton;

  std::vector<TeamSelectPanel*> Panels() const;
  TeamSelectPanel* CentredPanel() const;
  // False once a team was chosen: the scene is on its way out.
  bool CanChoose() const { return !chosen; }
  void NoteChosen() { chosen = true; }

  // ICarouselable
  void OnMoveStart(int targetIndex, int currentIndex) override;
  void OnMoveEnd(int currentIndex) override;
  void OnCarouselIndexChange(int index, engine::GameObject* item) override;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void ChooseCentred();
  void SetPanelsRespond(bool responds);

  std::vector<engine::Ref<TeamSelectPanel>> panels;
  engine::Tween playTween;
  engine::Tween respondTween;
  engine::Ref<TeamSelectPanel> posed;
  bool chosen = false;
};

}  // namespace zk
