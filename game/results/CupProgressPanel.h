#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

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

// The cup's track of races: one marker per race of this cup (the track centred on those shown,
// read right to left in a right-to-left language), the race just run (or the next) enlarged, and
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
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void SetText(int index);
  // Places the shown markers and arrows: centred, mirrored for right-to-left reading.
  void LayOutTrack();
  void HandleLanguageChanged(const std::string& code);
  void Subscribe();
  void Unsubscribe();
  std::vector<glm::vec2> numberHomes, arrowHomes;
  glm::vec2 cupHome{0.0f}, textHome{0.0f};
  int shownCount = 0;
  engine::Tween panelTween;
  engine::Sequence advance;
};

}  // namespace zk
