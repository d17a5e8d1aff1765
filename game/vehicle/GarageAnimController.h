#pragma once

#include <functional>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/serial/TypeRegistry.h"
#include "engine/tween/Tween.h"

namespace engine {
class SkeletonGraphic;
}

namespace zk {

class HandleSkeletonAudioEvents;
class MakeData;
class TeamMenuData;

// The two characters of the centred vehicle's team beside it in the garage: they slide in from
// below, then take turns calling and answering each other.
class GarageAnimController : public engine::Component {
 public:
  ENGINE_TYPE_NAME(GarageAnimController)
  void Visit(engine::FieldVisitor& v) override;

  // Where the characters stand while down, out of sight.
  static constexpr float kDownY = -1150.0f;

  float minimumDelay = 5.0f;
  float maximumDelay = 5.0f;
  glm::vec2 charLeftDefaultPos{0.0f};
  glm::vec2 charRightDefaultPos{0.0f};
  MakeData* makeData = nullptr;
  engine::SkeletonGraphic* charLeft = nullptr;
  engine::SkeletonGraphic* charRight = nullptr;
  // The characters' voices: one player of animation sounds per character.
  HandleSkeletonAudioEvents* handleSkeletonAudioEvents = nullptr;
  HandleSkeletonAudioEvents* handleSkeletonAudioEventsRight = nullptr;
  bool isLeftsTurn = true;

  // Brings that team's characters in (the current ones leave first); none sends them away.
  void SetData(TeamMenuData* teamMenuData);
  void SwapCharacters();
  void AnimateIn();
  void StartAnimating();

  TeamMenuData* SelectedData() const { return selectedData; }
  // Both characters are up and chatting.
  bool IsIn() const { return isIn; }
  int ChatsPlayed() const { return chatsPlayed; }

 protected:
  void Start() override;

 private:
  void ScheduleChat(bool first);
  void Chat();
  void Slide(engine::SkeletonGraphic* who, float y, float seconds, bool snapping,
             std::function<void()> done);

  TeamMenuData* selectedData = nullptr;
  engine::Tween chatTimer;
  engine::Tween leftSlide;
  engine::Tween rightSlide;
  glm::vec2 leftUp{0.0f};
  glm::vec2 rightUp{0.0f};
  bool isIn = false;
  int chatsPlayed = 0;
};

}  // namespace zk
