#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {
class GameObject;
class Image;
class Sprite;
class Text;
}  // namespace engine

namespace zk {

// One cup in the garage's cup gallery: its trophy, bright with "x" and the number of wins once
// the vehicle has won it, faded without a number until then.
class CupGalleryItem : public engine::Component {
 public:
  ENGINE_TYPE_NAME(CupGalleryItem)
  void Visit(engine::FieldVisitor& v) override;

  static constexpr float kNotWonAlpha = 0.5f;

  engine::Image* cupImage = nullptr;
  engine::GameObject* textContainer = nullptr;
  engine::Text* textElement = nullptr;

  void Init(engine::Sprite* cupPicture, int wins);
  int Wins() const { return wins; }
  // "x{0}" with the wins.
  static std::string WinsText(int wins);

 private:
  int wins = 0;
};

}  // namespace zk
