#pragma once

#include "engine/core/Component.h"
#include "engine/serial/TypeRegistry.h"
#include "engine/tween/Tween.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace zk {

class CupStandings;

// The world picture of the cup's race, in a cog, between cup races: the race just run, and with
// ShowNext the one to come.
class CupLevelPreview : public engine::Component {
 public:
  ENGINE_TYPE_NAME(CupLevelPreview)
  void Visit(engine::FieldVisitor& v) override;

  zk::CupStandings* cupStandings = nullptr;
  engine::GameObject* levelCog = nullptr;
  engine::Image* levelPreview = nullptr;

  void ShowNext();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Tween cogTween;
};

}  // namespace zk
