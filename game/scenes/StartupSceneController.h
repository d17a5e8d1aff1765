#pragma once

#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/serial/TypeRegistry.h"

namespace zk {

// What the logo and the preloader scenes share: when the scene starts, the next start-up scene
// is loaded as the only scene, held back, polled once a frame and shown once it is ready.
class StartupSceneController : public engine::Component {
 public:
  void Visit(engine::FieldVisitor& v) override;

  // The logo stays up at least this long (real seconds), so it is seen rather than flashed.
  float minimumDuration = 0.0f;
  // Real seconds spent loading; counted, not used further.
  float loadingDuration = 0.0f;
  bool isLoading = false;

 protected:
  explicit StartupSceneController(std::string next) : nextScene_(std::move(next)) {}
  void Start() override;
  void Update() override;

 private:
  engine::Routine LoadNext();
  std::string nextScene_;
};

// The logo scene "0_Lume", the first scene: loads the preloader.
class LumeSceneController : public StartupSceneController {
 public:
  ENGINE_TYPE_NAME(LumeSceneController)
  LumeSceneController() : StartupSceneController("0_AppPreloader") {}
};

// "0_AppPreloader": loads the loading scene, which starts the first managed scene change.
class PreloaderSceneController : public StartupSceneController {
 public:
  ENGINE_TYPE_NAME(PreloaderSceneController)
  PreloaderSceneController() : StartupSceneController("0_Loading") {}
};

}  // namespace zk
