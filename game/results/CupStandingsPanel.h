#pragma once

#include <string>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/serial/TypeRegistry.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "game/results/TeamIcon.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Sprite;
}  // namespace engine

namespace zk {

class CupStandings;
class CupStandingsRow;
class TextElementLocaliser;

// The cup's table after a race: first this race's places and times, then the leaderboard, where
// each row in turn takes its new points and glides to its new place. In a right-to-left language
// the columns, the heading pictures and the player's arrow swap sides.
class CupStandingsPanel : public engine::Component {
 public:
  ENGINE_TYPE_NAME(CupStandingsPanel)
  void Visit(engine::FieldVisitor& v) override;

  zk::CupStandings* cupStandings = nullptr;
  std::vector<CupStandingsRow*> standingsRows;
  std::vector<float> rowPositions;  // height of each place (index = place - 1)
  float rowMoveDownDistance = 98.0f;
  std::vector<TeamIcon> teamProfileSprites;
  engine::GameObject* playerTeamArrow = nullptr;
  float rowMoveScale = 1.05f;
  TextElementLocaliser* titleElement = nullptr;
  engine::GameObject* flagImage = nullptr;
  engine::GameObject* stopwatchImage = nullptr;
  engine::Image* cupImage = nullptr;
  engine::GameObject* panel = nullptr;
  // The player's arrow when the table reads right to left (pointing the other way).
  engine::Sprite* playerTeamArrowRTL = nullptr;

  void Init();
  void ShowLevelResults();
  void ShowCupStandings();
  void Hide();
  void HideInstant();
  bool IsShowing() const { return isShowing; }
  bool Animating() const;
  // Rows that took part, in this race's finishing order.
  std::vector<CupStandingsRow*> ActiveRows() const;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void StopRows();
  void PlaceRow(CupStandingsRow* row, float y);
  void ShowPanel();
  void HandleCupStart() { Init(); }
  // Puts the columns on the sides the current language reads them from.
  void LayOutReading();
  void HandleLanguageChanged(const std::string& code);
  std::vector<std::pair<engine::RectTransform*, glm::vec2>> readingHomes;
  engine::Sprite* playerArrowLTR = nullptr;
  float playerArrowX = 0.0f;
  std::vector<engine::Sequence> sequences;
  std::vector<engine::Tween> rowTweens;
  int activeRows = 0;
  bool isShowing = false;
  engine::Tween panelTween;
};

}  // namespace zk
