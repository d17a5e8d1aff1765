#include "game/scenes/SceneController.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(SceneController);

}  // namespace zk
