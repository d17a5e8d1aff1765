#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/serial/TypeRegistry.h"
#include "game/ui/SwellingCarouselItem.h"

namespace engine {
class GameObject;
class Image;
class Sprite;
class Text;
}  // namespace engine

namespace zk {

class CupData;
class GameConfigData;
class PlayerData;
class TextElementLocaliser;
class TransitoryLevelData;

// One cup on the cup screen: its trophy, colours, difficulty label, number of races, and how
// often it was won and played. A locked cup is dimmed under a padlock.
class CupPanel : public SwellingCarouselItem {
 public:
  ENGINE_TYPE_NAME(CupPanel)
  void Visit(engine::FieldVisitor& v) override;

  PlayerData* playerData = nullptr;
  GameConfigData* gameConfigData = nullptr;
  TransitoryLevelData* transitoryLevelData = nullptr;
  std::vector<engine::Sprite*> raceCountSprites;  // for 1, 2, 3 ... races
  TextElementLocaliser* difficultyText = nullptr;
  engine::Image* raceCountSprite = nullptr;
  engine::Text* winsText = nullptr;
  engine::Text* playsText = nullptr;
  TextElementLocaliser* difficultyTextRTL = nullptr;
  engine::Image* raceCountSpriteRTL = nullptr;
  engine::Text* winsTextRTL = nullptr;
  engine::Text* playsTextRTL = nullptr;
  engine::Image* cupImage = nullptr;
  engine::Image* outline = nullptr;
  engine::Image* panel1 = nullptr;
  engine::Image* panel2 = nullptr;
  engine::GameObject* lockIcon = nullptr;

  void Setup(CupData* cup);
  CupData* Cup() const { return cup; }

 private:
  CupData* cup = nullptr;
};

}  // namespace zk
