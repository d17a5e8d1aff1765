#pragma once

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {
class GameObject;
class Graphic;
class Image;
class Transform;
}  // namespace engine

namespace zk {

class RaceInfoData;

// The progress bar: one marker per racer, placed along the bar by how far its body is from the
// start to the finish. Markers of racers behind the start or past the line sit off the bar.
class ProgressIndicator : public engine::Component {
 public:
  ENGINE_TYPE_NAME(ProgressIndicator)
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  std::vector<engine::Image*> allOpponentIndicators;
  engine::Image* PlayerIndicator = nullptr;
  engine::Image* Background = nullptr;
  engine::Transform* localStartIndicator = nullptr;
  engine::Transform* localEndIndicator = nullptr;
  RaceInfoData* raceInfo = nullptr;

  static constexpr float kFadeSeconds = 1.0f;

  void Initialise(glm::vec2 start, glm::vec2 end, const std::vector<engine::GameObject*>& opponents,
                  engine::GameObject* player);
  void FadeIn();
  void FadeOut();
  bool IsInitialised() const { return initialised; }
  // Where a body at world x puts its marker, as a fraction of the bar (not clamped).
  float Fraction(float x) const;

 private:
  void SetAlpha(float alpha);
  void Fade(float to);
  void Subscribe(bool on);
  std::vector<engine::Graphic*> Elements() const;

  std::vector<engine::Ref<engine::GameObject>> opponents;
  engine::Ref<engine::GameObject> player;
  glm::vec3 raceStartPos{0.0f};
  glm::vec3 raceEndPos{0.0f};
  float totalDist = 0;
  glm::vec3 inidcatorWidth{0.0f};
  bool initialised = false;
};

}  // namespace zk
