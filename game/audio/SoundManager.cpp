#include "game/audio/SoundManager.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(SoundManager);

}  // namespace zk
