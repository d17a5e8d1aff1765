#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/serial/TypeRegistry.h"
#include "game/results/RacePanelTheme.h"
#include "game/ui/SwellingCarouselItem.h"

namespace engine {
class GameObject;
class Image;
class Sprite;
class Text;
}  // namespace engine

namespace zk {

class LevelData;
class PlayerData;
class TextElementLocaliser;
class TransitoryLevelData;

// One level on the level screen: its title, best stars, place, time and coins in the theme's
// colours; a locked level is dimmed under a padlock.
class RacePanel : public SwellingCarouselItem {
 public:
  ENGINE_TYPE_NAME(RacePanel)
  void Visit(engine::FieldVisitor& v) override;

  TransitoryLevelData* transitoryLevelData = nullptr;
  PlayerData* playerData = nullptr;
  TextElementLocaliser* raceTitle = nullptr;
  engine::Image* starImage = nullptr;
  std::vector<engine::Sprite*> starSprites;
  engine::Text* positionText = nullptr;
  engine::Text* timeText = nullptr;
  engine::Text* coinText = nullptr;
  engine::Image* outline = nullptr;
  engine::Image* panel1 = nullptr;
  engine::Image* panel2 = nullptr;
  engine::Image* titleBox = nullptr;
  engine::Image* positionBox = nullptr;
  engine::Image* timeBox = nullptr;
  engine::Image* coinBox = nullptr;
  engine::GameObject* lockIcon = nullptr;

  void Setup(LevelData* level, const RacePanelTheme& theme);
  // Best time in whole seconds, halves to even (12.5 -> 12, 13.5 -> 14).
  static std::string FormatTime(float seconds);
  LevelData* Track() const { return track; }

 private:
  LevelData* track = nullptr;
};

}  // namespace zk
