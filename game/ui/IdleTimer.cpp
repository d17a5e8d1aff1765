#include "game/ui/IdleTimer.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(IdleTimer);

}  // namespace zk
