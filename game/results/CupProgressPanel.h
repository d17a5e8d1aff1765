#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/serial/TypeRegistry.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace zk {

class CupLevelPreview;
class CupStandings;
class TextElementLocaliser;

// The cup's track of races: one marker per race, the race just run (or the next) enlarged, and
// its name ("race 2").
class CupProgressPanel : public engine::Component {
 public:
  ENGINE_TYPE_NAME(CupProgressPanel)
  void Visit(engine::FieldVisitor& v) override;

  zk::CupStandings* cupStandings = nullptr;
  CupLevelPreview* cupLevelPreview = nullptr;
  engine::Image* cup = nullptr;
  std::vector<engine::GameObject*> numbers;
  std::vector<engine::GameObject*> arrows;
  TextElementLocaliser* textLocaliser = nullptr;
  std::vector<std::string> raceCopyIds;
  float enlargedSize = 1.4f;
  engine::GameObject* panel = nullptr;

  void InitProgressTrack(bool showCurrent = false);
  void Show();
  void Hide();
  void HideInstant();
  void AdvanceProgressTrack(std::function<void()> callback);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void SetText(int index);
  engine::Tween panelTween;
  engine::Sequence advance;
};

}  // namespace zk
